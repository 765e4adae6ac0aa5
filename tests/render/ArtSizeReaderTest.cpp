/*
 * Checks that reading picture sizes ahead, a little per call, agrees with what the sprite cache
 * reports on use. The fixture points the shared cache at a temporary folder with a good picture, a
 * cut-off one and a text file, and puts the old root back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "app/frontend/ArtSizeReader.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

class ArtSizeReaderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("art_sizes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "ui");
        Write("ui/card.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'><rect width='120' height='80'/></svg>");
        Write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='12'");
        Write("notes.txt", "not art");
        previousRoot = SpriteCache::Shared().assetsRoot();
        // The cache is shared by the whole process, so sizes known from earlier tests must go
        // before the root changes.
        SpriteCache::Shared().Clear();
        SpriteCache::Shared().SetAssetsRoot(folder.string());
    }
    void TearDown() override {
        SpriteCache::Shared().Clear();
        SpriteCache::Shared().SetAssetsRoot(previousRoot);
        std::filesystem::remove_all(folder);
        RenderFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    std::filesystem::path folder;
    std::string previousRoot;
};

TEST_F(ArtSizeReaderTest, SizesReadAheadAreTheOnesAUseWouldReadAndABrokenFileStillReportsOnUse) {
    frontend::ArtSizeReader reader;
    int calls = 0;
    while (reader.Read(0) && calls < 100) ++calls;  // a file a call at most: the walk goes on over calls
    EXPECT_LT(calls, 100);
    EXPECT_FALSE(reader.Read(1));  // done: nothing more
    EXPECT_EQ(CountLog("unusable"), 0);  // reading ahead logs nothing

    Vec2 size;
    EXPECT_TRUE(SpriteCache::Shared().SourceSize("ui/card", size));
    EXPECT_EQ(size, (Vec2{120, 80}));
    EXPECT_FALSE(SpriteCache::Shared().SourceSize("broken", size));
    EXPECT_EQ(CountLog("unusable"), 1);
}

}  // namespace
}  // namespace engine
