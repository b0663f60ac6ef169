/*
 * The registry of TPicture is tested with a fake graphic, so no real picture format is involved.
 * The fixture registers the fake before each test and removes it afterwards, as the registry is
 * static and would carry entries over to later tests. Each test then loads two or three bytes by
 * class name or by file extension, and checks which graphic results, what error is raised and
 * whether OnChange fires.
 */
#include "toolkit/pictures/Picture.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using ::testing::HasSubstr;

// A graphic that accepts exactly the bytes "ok" and remembers how many there were.
class TFakeGraphic : public TGraphic {
public:
    // The size comes from the factory and not from the bytes, so the width tells which factory
    // made a graphic: 1 for the fixture's, 7 for the replacement.
    explicit TFakeGraphic(int size = 1) : Size(size) {}
    void LoadFromBytes(std::span<const std::byte> bytes) override {
        // The length is tested first, so shorter input is refused before a byte is read.
        if (bytes.size() != 2 || bytes[0] != std::byte{'o'} || bytes[1] != std::byte{'k'}) {
            throw EInvalidGraphic("not ok");
        }
    }
    int Width() const override { return Size; }
    int Height() const override { return Size; }
    void Draw(TCanvas&, int, int) const override {}

private:
    int Size;
};

// The span points into the caller's string, which must outlive it. The fixture keeps Ok and Bad as
// members, so they last for the whole test.
std::span<const std::byte> Text(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The message of the EInvalidGraphic the action raises, or "" when it raises none.
std::string InvalidGraphicMessage(const std::function<void()>& action) {
    // Other exceptions pass through and fail the test. The empty result contains none of the
    // expected texts, so an action that raises nothing fails too.
    try {
        action();
    } catch (const EInvalidGraphic& e) {
        return e.what();
    }
    return "";
}

class PictureRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        TPicture::RegisterFileFormat("fak", "Fake picture", "TFakeGraphic",
                                     [] { return std::make_unique<TFakeGraphic>(); });
    }
    // Also runs after the test that has already unregistered the class.
    void TearDown() override { TPicture::UnregisterGraphicClass("TFakeGraphic"); }

    const std::string Ok = "ok";
    const std::string Bad = "bad";
};

TEST_F(PictureRegistry, RegisteredClassRebuildsAStoredPictureAndReportsTheChange) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromStream("TFakeGraphic", Text(Ok));
    EXPECT_NE(dynamic_cast<const TFakeGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(PictureRegistry, UnknownClassNameIsNamedInTheError) {
    TPicture picture;
    EXPECT_THAT(InvalidGraphicMessage([&] { picture.LoadFromStream("TBitmap", Text(Ok)); }),
                HasSubstr("class 'TBitmap' is not registered"));
    EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(PictureRegistry, ClassNamesAreMatchedExactly) {
    TPicture picture;
    EXPECT_THROW(picture.LoadFromStream("tfakegraphic", Text(Ok)), EInvalidGraphic);
}

TEST_F(PictureRegistry, FailedLoadKeepsThePictureAndReportsNoChange) {
    TPicture picture;
    picture.LoadFromStream("TFakeGraphic", Text(Ok));
    const TGraphic* before = picture.Graphic();
    int changes = 0;
    // Set only after the good load, so the count covers the two failing loads alone.
    picture.OnChange = [&] { ++changes; };
    EXPECT_THROW(picture.LoadFromStream("TFakeGraphic", Text(Bad)), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromBytesWithExtension("fak", Text(Bad)), EInvalidGraphic);
    // Compares addresses: the same object must remain, not an equal one made anew.
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(PictureRegistry, UnregisteredClassIsGone) {
    ASSERT_TRUE(TPicture::IsRegistered("TFakeGraphic"));
    TPicture::UnregisterGraphicClass("TFakeGraphic");
    EXPECT_FALSE(TPicture::IsRegistered("TFakeGraphic"));
    TPicture picture;
    EXPECT_THROW(picture.LoadFromStream("TFakeGraphic", Text(Ok)), EInvalidGraphic);
    // The extension was registered together with the class, so it must stop working with it.
    EXPECT_THROW(picture.LoadFromBytesWithExtension("fak", Text(Ok)), EInvalidGraphic);
}

TEST_F(PictureRegistry, ExtensionIsMatchedInAnyCase) {
    for (const char* extension : {"fak", "FAK", "Fak"}) {
        TPicture picture;
        picture.LoadFromBytesWithExtension(extension, Text(Ok));
        EXPECT_NE(picture.Graphic(), nullptr) << extension;
    }
}

TEST_F(PictureRegistry, UnknownExtensionIsNamedInTheError) {
    TPicture picture;
    EXPECT_THAT(InvalidGraphicMessage([&] { picture.LoadFromBytesWithExtension("bmp", Text(Ok)); }),
                HasSubstr("extension 'bmp'"));
}

TEST_F(PictureRegistry, RegisteringAClassAgainReplacesItsFactory) {
    // The fixture has already registered this name with the default size of 1, so a width of 7 can
    // come only from the new factory.
    TPicture::RegisterFileFormat("fak", "Fake picture", "TFakeGraphic",
                                 [] { return std::make_unique<TFakeGraphic>(7); });
    TPicture picture;
    picture.LoadFromStream("TFakeGraphic", Text(Ok));
    EXPECT_EQ(picture.Width(), 7);
}

TEST_F(PictureRegistry, RegistrationNeedsANameAndAFactory) {
    // A factory is given here and a name in the next call, so each call lacks just one of the two.
    EXPECT_THROW(TPicture::RegisterFileFormat("x", "X", "", [] { return nullptr; }),
                 std::invalid_argument);
    EXPECT_THROW(TPicture::RegisterFileFormat("x", "X", "TX", nullptr), std::invalid_argument);
    EXPECT_FALSE(TPicture::IsRegistered("TX"));
}

} // namespace
