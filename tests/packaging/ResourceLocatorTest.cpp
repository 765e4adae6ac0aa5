/*
 * Runs the resource search on folder trees built in a scratch directory and compares the folder it
 * settles on, the candidates it recorded and the error text. The fixture tests lay out folders
 * under root, pass Find an executable folder and an environment value, and read the returned
 * Search. Both inputs are arguments, so these cases leave the process environment alone. The last
 * test goes through Root and Shared instead, which take no arguments, and depends on the tree this
 * binary was built in.
 */
#include "engine/ResourceLocator.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::ResourceLocator;

// A scratch folder with every layout the game can be started from.
class ResourceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = TestTempPath("resource_locator");
        // Clears leftovers of an aborted run; a stale share folder could change which candidate
        // wins.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A resource folder holding the given entries of assets, data, AudioClip.
    fs::path Resources(const fs::path& folder,
                       const std::vector<std::string>& entries = {"assets", "data", "AudioClip"}) {
        // Creating an entry also creates its parents, so with an empty list the returned folder
        // would not exist.
        for (const std::string& entry : entries) fs::create_directories(root / folder / entry);
        return root / folder;
    }
    fs::path Folder(const fs::path& folder) {
        fs::create_directories(root / folder);
        return root / folder;
    }
    // This file alone marks a build tree here. The stream is a temporary, so the file is closed
    // before the search runs.
    void BuildTree(const fs::path& folder) { std::ofstream(Folder(folder) / "CMakeCache.txt") << "# build\n"; }

    fs::path root;
};

TEST_F(ResourceLocatorTest, AnInstalledTreeIsFoundBesideItsBinFolder) {
    fs::path found = Resources("prefix/share/tofuhop");
    ResourceLocator::Search search = ResourceLocator::Find(Folder("prefix/bin"), nullptr);
    EXPECT_EQ(search.found, found);
    EXPECT_EQ(search.Error(), "");
}

TEST_F(ResourceLocatorTest, AnExecutableDeepInABuildTreeFindsTheTreesShareFolder) {
    BuildTree("build");
    fs::path found = Resources("build/share/tofuhop");
    // Two levels down, one level down, and the tree's top itself. From build/server the share
    // folder beside it is also the tree's own, and the expected origin is still the build tree.
    for (const char* executable : {"build/src/app", "build/server", "build"}) {
        SCOPED_TRACE(executable);
        ResourceLocator::Search search = ResourceLocator::Find(Folder(executable), nullptr);
        EXPECT_EQ(search.found, found);
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // recorded.
        ASSERT_FALSE(search.lookedIn.empty());
        EXPECT_EQ(search.lookedIn.back().origin, "build tree");
    }
}

TEST_F(ResourceLocatorTest, TheInstalledFolderComesBeforeTheBuildTree) {
    BuildTree("build");
    Resources("build/share/tofuhop");
    // The stage folder lies inside the build tree, so both candidates are complete and only their
    // order decides.
    fs::path installed = Resources("build/stage/share/tofuhop");
    EXPECT_EQ(ResourceLocator::Find(Folder("build/stage/bin"), nullptr).found, installed);
}

TEST_F(ResourceLocatorTest, TheEnvironmentNamesTheOnlyFolderLookedIn) {
    fs::path chosen = Resources("chosen");
    Resources("prefix/share/tofuhop");
    ResourceLocator::Search search = ResourceLocator::Find(Folder("prefix/bin"), chosen.c_str());
    EXPECT_EQ(search.found, chosen);

    // A wrong value is an error, not a quiet fall back on another copy.
    std::string wrong = (root / "nowhere").string();
    search = ResourceLocator::Find(root / "prefix/bin", wrong.c_str());
    EXPECT_TRUE(search.found.empty());
    // prefix/share/tofuhop is complete at this point, so a single entry shows that it was not even
    // considered.
    ASSERT_EQ(search.lookedIn.size(), 1u);
    EXPECT_NE(search.Error().find(wrong + " ($TOFUHOP_DATA_DIR): no such folder"), std::string::npos) << search.Error();

    // Set but empty counts as unset.
    EXPECT_EQ(ResourceLocator::Find(root / "prefix/bin", "").found, root / "prefix/share/tofuhop");
}

TEST_F(ResourceLocatorTest, TheErrorNamesEveryFolderAndWhatItLacks) {
    BuildTree("build");
    // Without AudioClip the build tree candidate exists but is incomplete, which gives a different
    // reason than the absent installed folder.
    Resources("build/share/tofuhop", {"assets", "data"});
    ResourceLocator::Search search = ResourceLocator::Find(Folder("build/src/app"), nullptr);
    EXPECT_TRUE(search.found.empty());
    std::string error = search.Error();
    EXPECT_NE(error.find((root / "build/src/share/tofuhop").string() + " (installed): no such folder"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find((root / "build/share/tofuhop").string() + " (build tree): no AudioClip"), std::string::npos)
        << error;
    EXPECT_NE(error.find("TOFUHOP_DATA_DIR"), std::string::npos) << error;
}

TEST_F(ResourceLocatorTest, AFileWhereAFolderBelongsDoesNotCount) {
    fs::path folder = Resources("prefix/share/tofuhop", {"assets", "data"});
    // The name exists, so a check for mere existence would accept this folder.
    std::ofstream(folder / "AudioClip") << "not a folder";
    ResourceLocator::Search search = ResourceLocator::Find(Folder("prefix/bin"), nullptr);
    EXPECT_TRUE(search.found.empty());
    EXPECT_EQ(ResourceLocator::Missing(folder), std::vector<std::string>{"AudioClip"});
}

TEST_F(ResourceLocatorTest, AnUnknownExecutableFolderIsReported) {
    ResourceLocator::Search search = ResourceLocator::Find({}, nullptr);
    EXPECT_TRUE(search.found.empty());
    EXPECT_NE(search.Error().find("the executable's folder is unknown"), std::string::npos);
}

TEST(ResourceLocatorProcessTest, ThisTestBinaryFindsItsBuildTreesResources) {
    // Test binaries live in the build tree, whose share/tofuhop links to the sources and the generated clips.
    fs::path root = ResourceLocator::Root();
    ASSERT_FALSE(root.empty()) << ResourceLocator::Shared().Error();
    // Compares the folders on disk, not their spelling, so a path that runs through a link still
    // matches.
    EXPECT_TRUE(fs::equivalent(root, fs::path(TOFU_BINARY_DIR) / "share/tofuhop"));
    EXPECT_TRUE(fs::exists(root / "data" / "ItemData.json"));
    EXPECT_TRUE(fs::exists(root / "assets" / "skeletons"));
}

}  // namespace
