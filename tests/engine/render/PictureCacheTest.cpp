/*
 * Checks that drawn sprites and glyph fields are kept as files in the profile folder and read back
 * in place of a new drawing. Each test opens a profile in a temporary folder, rasterizes pictures
 * and then looks at the files or tampers with them. Filling a file with a byte that the drawing
 * would not yield shows whether pixels came from disk. The sprite's source, the size and the font
 * weight each have to lead to a file of their own.
 */
#include <fstream>

#include "engine/device/Profile.h"
#include "engine/render/Atlas.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Sprite.h"
#include "support/GameTest.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

/// The bytes of a picture of 40 by 40 pixels.
constexpr std::size_t kLargeBytes = std::size_t{40} * 40 * sizeof(Pixel);

// Red above and blue below, so that one pixel tells which way up a picture is: row 5 of 40 must be
// red.
constexpr const char* kHalves = R"(<svg viewBox="0 0 20 20"><rect width="20" height="10" fill="#f00"/>
    <rect y="10" width="20" height="10" fill="#00f"/></svg>)";

class PictureCacheTest : public GameTest {
protected:
    // The folder's initializer runs before this body, although the member is declared further
    // down.
    PictureCacheTest() { Profile::Open(folder); }
    // Closes the profile before its folder is removed, so that the next test starts with no kept
    // pictures.
    ~PictureCacheTest() override {
        Profile::Close();
        fs::remove_all(folder);
    }

    // Gives an empty list while the pictures folder does not exist, since iterating over a missing
    // folder would throw. The order of the files is unspecified, so callers pick by name or sort.
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        if (!fs::exists(folder / "pictures")) return kept;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "pictures"))
            kept.push_back(entry.path());
        return kept;
    }

    fs::path folder = fs::temp_directory_path() / fmt::format("vaultmarch-pictures-{}", getpid());
    Ptr<Sprite> halves = Sprite::Import(kHalves).As<Sprite>();
};

TEST_F(PictureCacheTest, AnSvgIsDrawnOnceForEachSizeAndThenReadBack) {
    const Bitmap drawn = halves->Rasterize(40, 40);
    EXPECT_EQ(drawn.At(20, 5), Pixel(255, 0, 0, 255));
    halves->Rasterize(20, 20);
    const std::vector<fs::path> kept = KeptFiles();
    ASSERT_EQ(kept.size(), 2);

    // A later start reads the pixels back as they were.
    const Ptr<Sprite> again = Sprite::Import(kHalves).As<Sprite>();
    // The second import has the same source and finds the same file: the count stays at two.
    EXPECT_EQ(again->Rasterize(40, 40).Pixels, drawn.Pixels);
    EXPECT_EQ(KeptFiles().size(), 2);

    // What the file holds is what is shown, so a file of the right length is taken as it is.
    const fs::path large = kept[0].filename().string().ends_with("-40x40") ? kept[0] : kept[1];
    std::ofstream(large, std::ios::binary) << std::string(kLargeBytes, '\x7f');
    EXPECT_EQ(again->Rasterize(40, 40).At(0, 0), Pixel(0x7f));
}

TEST_F(PictureCacheTest, ADamagedOrMissingFileIsDrawnAgain) {
    const Bitmap drawn = halves->Rasterize(40, 40);
    const fs::path kept = KeptFiles().at(0);
    // One file is too short and the other a single byte too long, so the length has to match
    // exactly for a file to be used.
    for (const std::string& damaged : {std::string("short"), std::string(kLargeBytes + 1, '\0')}) {
        std::ofstream(kept, std::ios::binary) << damaged;
        EXPECT_EQ(halves->Rasterize(40, 40).Pixels, drawn.Pixels);
        EXPECT_EQ(fs::file_size(kept), kLargeBytes) << "it is replaced";
    }
    fs::remove(kept);
    EXPECT_EQ(halves->Rasterize(40, 40).Pixels, drawn.Pixels);
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(PictureCacheTest, AnotherSourceIsAnotherPicture) {
    halves->Rasterize(40, 40);
    const Ptr<Sprite> blue =
        Sprite::Import(R"(<svg viewBox="0 0 20 20"><rect width="20" height="20" fill="#00f"/></svg>)")
            .As<Sprite>();
    // Same size as the red and blue picture but another source; a file chosen by size alone would
    // give red here.
    EXPECT_EQ(blue->Rasterize(40, 40).At(20, 5), Pixel(0, 0, 255, 255));
    EXPECT_EQ(KeptFiles().size(), 2);
}

TEST_F(PictureCacheTest, AGlyphsDistanceFieldIsKeptInEachWeight) {
    const GlyphPicture drawn = Font::Get(FontWeight::Bold).Rasterize(U'A');
    Font::Get(FontWeight::Black).Rasterize(U'A');
    // A space has no pixels and leaves no file, so the two files counted below belong to the two
    // weights of the letter.
    EXPECT_TRUE(Font::Get(FontWeight::Bold).Rasterize(U' ').Image.Pixels.empty());
    const std::vector<fs::path> kept = KeptFiles();
    ASSERT_EQ(kept.size(), 2);

    const GlyphPicture again = Font::Get(FontWeight::Bold).Rasterize(U'A');
    EXPECT_EQ(again.Image.Pixels, drawn.Image.Pixels);
    EXPECT_EQ(again.Bounds, drawn.Bounds);
    for (const fs::path& file : kept) {
        // Keeps each file's length, because a file of another length would be drawn again and hide
        // where the pixels came from.
        const std::string same(fs::file_size(file), '\x7f');
        std::ofstream(file, std::ios::binary) << same;
    }
    EXPECT_EQ(Font::Get(FontWeight::Bold).Rasterize(U'A').Image.At(0, 0), Pixel(0x7f));
}

TEST_F(PictureCacheTest, APictureUnusedForAMonthIsPrunedAndOneReadOrDrawnSinceStays) {
    halves->Rasterize(40, 40);
    halves->Rasterize(20, 20);
    halves->Rasterize(10, 10);
    // Setting the write times back stands in for waiting. It has to happen before the two calls
    // below, which must leave 40x40 and 30x30 with recent times.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::days(31);
    for (const fs::path& file : KeptFiles()) fs::last_write_time(file, longAgo);
    std::ofstream(folder / "pictures" / "0000000000000000-8x8.new") << "left by a crash";
    // The stream above is a temporary and closes with its statement, so no later write renews this
    // time.
    fs::last_write_time(folder / "pictures" / "0000000000000000-8x8.new", longAgo);

    halves->Rasterize(40, 40);  // Read back, and so in use.
    halves->Rasterize(30, 30);  // Drawn anew.
    PictureCache::Prune();
    std::vector<std::string> kept;
    // A name is 16 characters and a dash followed by the size, so dropping 17 characters leaves,
    // for instance, 40x40.
    for (const fs::path& file : KeptFiles()) kept.push_back(file.filename().string().substr(17));
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"30x30", "40x40"}));
    EXPECT_EQ(halves->Rasterize(40, 40).At(20, 5), Pixel(255, 0, 0, 255));
}

TEST_F(PictureCacheTest, NothingIsKeptWithoutAProfile) {
    // The fixture's destructor closes the profile once more, so closing it twice has to be
    // harmless.
    Profile::Close();
    const Bitmap drawn = halves->Rasterize(40, 40);
    EXPECT_EQ(halves->Rasterize(40, 40).Pixels, drawn.Pixels);
    EXPECT_TRUE(KeptFiles().empty());
}

}  // namespace
}  // namespace vm
