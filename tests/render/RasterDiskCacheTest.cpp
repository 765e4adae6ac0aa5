/*
 * Checks that rasterized pictures survive on disk between sessions, both through SpriteCache and
 * on RasterDiskCache directly. The first tests point the shared cache at a temporary folder and
 * use Clear to stand for a restart, then tell from the rasterization and disk read counters where
 * a picture came from. The others store and load plain images to check the size bound, the order
 * of eviction and the refusal of damaged files. Setup and teardown empty both the shared cache and
 * the folder, so no test sees another's pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/RasterDiskCache.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SvgRasterizer.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class RasterDiskCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("tofu_raster_cache_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // A picture still in memory from an earlier test would be served without touching the
        // disk, and the counters would not move.
        SpriteCache::Shared().Clear();
    }
    void TearDown() override {
        // The shared cache outlives the test, so it is detached from the folder before the folder
        // is deleted.
        SpriteCache::Shared().SetDiskCache({});
        SpriteCache::Shared().Clear();
        std::filesystem::remove_all(folder);
        RenderFixture::TearDown();
    }
    // A fresh copy of a fixture whose text the test may change.
    std::string CopyOf(const std::string& name) {
        // The copy sits beside the cache folder under the same root, so teardown removes both at
        // once.
        std::filesystem::create_directories(folder / "art");
        std::filesystem::path copy = folder / "art" / name;
        std::filesystem::copy_file(Fixture(name), copy, std::filesystem::copy_options::overwrite_existing);
        return copy.string();
    }
    std::filesystem::path folder;
};

// Fills all four channels, alpha included, with one value, so a single byte tells which image was
// loaded.
RgbaImage Solid(int width, int height, std::uint8_t value) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the whole product is calculated in size_t.
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, value);
    return image;
}

}  // namespace

TEST_F(RasterDiskCacheTest, APictureDrawnOnceIsReadBackInTheNextSession) {
    auto renderer = Offscreen();
    SpriteCache& cache = SpriteCache::Shared();
    cache.SetDiskCache(folder / "cache");
    std::string path = CopyOf("tofu.svg");
    const long long rasterized = cache.rasterizations(), read = cache.diskReads();  // the counters only grow

    auto first = cache.Get(path, 1.5f);
    ASSERT_NE(cache.TextureFor(*first, *renderer), nullptr);
    EXPECT_EQ(cache.rasterizations() - rasterized, 1);
    EXPECT_EQ(cache.diskReads() - read, 0);

    // Only memory is emptied; the file written under the cache folder stays.
    cache.Clear();  // a new session: nothing in memory
    auto again = cache.Get(path, 1.5f);
    const Texture* texture = cache.TextureFor(*again, *renderer);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.rasterizations() - rasterized, 1) << "read back, not rasterized";
    EXPECT_EQ(cache.diskReads() - read, 1);

    // A direct rasterization at the same scale gives the size that the picture read from disk must
    // have.
    RgbaImage direct;
    ASSERT_TRUE(SvgRasterizer::RasterizeFile(path, 1.5f, direct));
    EXPECT_EQ(texture->width(), direct.width);
    EXPECT_EQ(texture->height(), direct.height);
}

TEST_F(RasterDiskCacheTest, AnEditedFileOrAnotherScaleIsRasterizedAnew) {
    auto renderer = Offscreen();
    SpriteCache& cache = SpriteCache::Shared();
    cache.SetDiskCache(folder / "cache");
    std::string path = CopyOf("tofu.svg");
    const long long rasterized = cache.rasterizations(), read = cache.diskReads();
    cache.TextureFor(*cache.Get(path, 1), *renderer);
    cache.Clear();
    cache.TextureFor(*cache.Get(path, 2), *renderer);
    EXPECT_EQ(cache.rasterizations() - rasterized, 2) << "another scale is another picture";

    // A comment after the root element leaves the drawing as it was, so only the text has changed.
    // Scale 1 of this path was stored earlier, and a key made from path and scale alone would
    // wrongly find it.
    std::ofstream(path, std::ios::app) << "<!-- edited -->";
    cache.Clear();
    cache.TextureFor(*cache.Get(path, 1), *renderer);
    EXPECT_EQ(cache.rasterizations() - rasterized, 3) << "the edited text is another picture";
    // Each of the three requests had a new text or scale, so none could be answered from disk.
    EXPECT_EQ(cache.diskReads() - read, 0);
}

TEST_F(RasterDiskCacheTest, TheFolderStaysUnderItsBoundDroppingTheLeastRecentlyUsed) {
    // A stored file takes 12 bytes besides its pixels: 12 + 16384 = 16396. The bound of three is
    // 49188, so a fourth picture makes one of them go.
    const std::uintmax_t picture = 12 + 64 * 64 * 4;
    RasterDiskCache disk(folder / "bounded", picture * 3);
    ASSERT_TRUE(disk.Store("a", Solid(64, 64, 1)));
    ASSERT_TRUE(disk.Store("b", Solid(64, 64, 2)));
    ASSERT_TRUE(disk.Store("c", Solid(64, 64, 3)));
    // "a" used most recently: "b" is the one to go.
    std::filesystem::last_write_time(folder / "bounded" / "b.rgba",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    // Files stored moments apart may have nearly equal times, so the ages are set by hand: "b" two
    // hours, "c" one hour, "a" fresh.
    std::filesystem::last_write_time(folder / "bounded" / "c.rgba",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    RgbaImage read;
    ASSERT_TRUE(disk.Load("a", read));
    ASSERT_TRUE(disk.Store("d", Solid(64, 64, 4)));

    EXPECT_LE(disk.SizeOnDisk(), disk.maxBytes());
    EXPECT_FALSE(disk.Load("b", read));
    EXPECT_TRUE(disk.Load("c", read));
    ASSERT_TRUE(disk.Load("a", read));
    EXPECT_EQ(read.width, 64);
    // Byte 100 is the red channel of pixel 25. The same image object held "c", filled with 3, just
    // before, so a 1 shows that "a" was really loaded.
    EXPECT_EQ(read.pixels[100], 1);
    // 128 * 128 * 4 = 65536 bytes is more than 49188, so dropping every other file would not make
    // room.
    EXPECT_FALSE(disk.Store("huge", Solid(128, 128, 5))) << "larger than the whole bound";
}

TEST_F(RasterDiskCacheTest, DamagedFilesAreNotPictures) {
    RasterDiskCache disk(folder / "damaged", 1 << 20);
    ASSERT_TRUE(disk.Store("ok", Solid(8, 8, 9)));
    // The whole file is 12 + 8 * 8 * 4 = 268 bytes. At 40 the first 12 are intact, but only 28
    // bytes of pixels follow.
    std::filesystem::resize_file(folder / "damaged" / "ok.rgba", 40);  // cut short
    std::ofstream(folder / "damaged" / "junk.rgba") << "not a picture";
    RgbaImage read;
    EXPECT_FALSE(disk.Load("ok", read));
    EXPECT_FALSE(disk.Load("junk", read));
    EXPECT_FALSE(disk.Load("missing", read));
    EXPECT_NE(RasterDiskCache::Key("<svg/>", 1), RasterDiskCache::Key("<svg/>", 1.5f));
    // The key depends on the exact text: one space makes another picture even where the drawing
    // would be the same.
    EXPECT_NE(RasterDiskCache::Key("<svg/>", 1), RasterDiskCache::Key("<svg />", 1));
}
