// The test library's script (testmod.rc) holds one resource of every kind;
// each comes back exactly as the script and its files give it.

#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/resources/accelerators.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resources.h"
#include "platform/resources/tests/testmod_ids.h"
#include "platform/win/painting/resource_bitmaps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::vector<BYTE> DataFile(const char* name)
{
    // RESOURCES_TEST_DIR comes from the build. A file that cannot be opened yields an empty
    // vector, so the comparison fails instead of crashing.
    std::ifstream in(std::string(RESOURCES_TEST_DIR) + "/data/" + name, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<BYTE> Span(std::span<const BYTE> s)
{
    // Copies a span into a vector so gtest can compare and print it by value.
    return std::vector<BYTE>(s.begin(), s.end());
}

class ResourceKinds : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(module_, nullptr); }
    void TearDown() override { FreeLibrary(module_); }
    // The library is loaded as each fixture is constructed. SetUp stops the test if loading
    // failed, and TearDown frees the library.
    HMODULE module_ = LoadLibrary("RsTestMod.dll");
};

TEST_F(ResourceKinds, StringsLoadInFullTruncatedAndInPlace)
{
    struct Case {
        UINT id;
        std::u16string text;
    } cases[] = {
        {IDS_GREETING, u"Hello, resources"},
        {IDS_ACCENTED, u"Caf\u00e9 \"Zarn\"\tTab\n"},
        {IDS_EMPTY, u""},
        {IDS_FIRST_OF_BLOCK, u"sixteen"},
    };
    for (const Case& c : cases) {
        WCHAR buffer[64];
        // The return value counts characters without the terminator; 64 is large enough for every
        // case.
        EXPECT_EQ(LoadStringW(module_, c.id, buffer, 64), static_cast<int>(c.text.size())) << c.id;
        EXPECT_EQ(WString(buffer), c.text);
        const WCHAR* inPlace = nullptr;
        // With a buffer size of 0, LoadStringW stores a read-only pointer to the text in the
        // module. That text is not terminated, so it is read using the count.
        EXPECT_EQ(LoadStringW(module_, c.id, reinterpret_cast<WCHAR*>(&inPlace), 0),
                  static_cast<int>(c.text.size()));
        EXPECT_EQ(WString(inPlace, c.text.size()), c.text);
    }
    WCHAR small[6];
    // A 6-character buffer holds 5 characters plus the terminator: "Hello, resources" becomes
    // "Hello".
    EXPECT_EQ(LoadStringW(module_, IDS_GREETING, small, 6), 5);
    EXPECT_EQ(WString(small), u"Hello");
    char utf8[5];
    // LoadStringA yields UTF-8 here. 5 bytes leave 4 for text, but é takes bytes 4 and 5, so the
    // text stops after "Caf" rather than splitting it.
    EXPECT_EQ(LoadStringA(module_, IDS_ACCENTED, utf8, 5), 3); // "Caf" and no half of the é
    EXPECT_STREQ(utf8, "Caf");
    char whole[64];
    // 16 UTF-16 characters become 17 UTF-8 bytes, because é takes two.
    EXPECT_EQ(LoadStringA(module_, IDS_ACCENTED, whole, 64), 17);
    EXPECT_STREQ(whole, "Caf\xc3\xa9 \"Zarn\"\tTab\n");
}

TEST_F(ResourceKinds, MenuKeepsItsTreeAndFlags)
{
    MenuTemplate expected;
    MenuTemplateItem file{.text = u"&File"};
    file.children = {{.text = u"&Open...\tCtrl+O", .id = ID_FILE_OPEN},
                     {.separator = true},
                     {.text = u"E&xit", .id = ID_APP_EXIT}};
    MenuTemplateItem view{.text = u"&View"};
    // The "Disabled" item sets both grayed and disabled, and both must survive the load.
    view.children = {{.text = u"Always On &Top", .id = ID_VIEW_TOP, .checked = true},
                     {.text = u"Disabled", .id = 1036, .grayed = true, .disabled = true}};
    // Help is a top-level item with its own id and no children.
    expected.items = {file, view, {.text = u"&Help", .id = 1037, .rightJustify = true}};
    auto menu = LoadMenuTemplate(module_, IDR_MAINMENU);
    ASSERT_TRUE(menu) << LastResourceErrorText();
    EXPECT_EQ(*menu, expected);
}

TEST_F(ResourceKinds, AcceleratorsKeepKeysCommandsAndFlags)
{
    HACCEL table = LoadAccelerators(module_, IDR_ACCEL);
    ASSERT_NE(table, nullptr) << LastResourceErrorText();
    // A second load of the same id must return the same handle, not a new table.
    EXPECT_EQ(LoadAccelerators(module_, IDR_ACCEL), table);
    // A null buffer makes CopyAcceleratorTable return the entry count.
    ASSERT_EQ(CopyAcceleratorTable(table, nullptr, 0), 4);
    ACCEL got[4];
    ASSERT_EQ(CopyAcceleratorTable(table, got, 4), 4);
    const ACCEL expected[] = {
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FALT, 0x73, ID_APP_EXIT},
        {0, 'Q' - '@', ID_APP_EXIT},
        {0, 't', ID_VIEW_TOP},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
    // The address of a local array is not an accelerator handle, so the call returns 0 and sets
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(CopyAcceleratorTable(reinterpret_cast<HACCEL>(&got), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ResourceKinds, DialogKeepsFrameFontAndControlsInDialogUnits)
{
    auto dialog = LoadDialogTemplate(module_, IDD_SETTINGS);
    ASSERT_TRUE(dialog) << LastResourceErrorText();
    // cx, cy and every control's coordinates are in dialog units, compared as the script gives
    // them.
    DialogTemplate expected{.style = 0x80 | 0x80000000 | 0x00C00000 | 0x00080000,
                            .cx = 186,
                            .cy = 95,
                            .caption = u"Settings",
                            .fontPointSize = 8,
                            .fontFace = u"MS Sans Serif"};
    expected.items = {
        {u"BUTTON", u"OK", 1, 0x40000000 | 0x10000000 | 0x00010000 | 1, 0, 129, 7, 50, 14},
        {u"STATIC", u"Name:", 0xFFFF, 0x40000000 | 0x10000000, 0, 7, -3, 40, 8},
        {u"EDIT", u"", IDC_NAME, 0x40000000 | 0x10000000 | 0x80, 0x200, 50, 7, 70, 12},
        {u"LISTBOX", u"", IDC_LIST, 0x40000000 | 0x10000000 | 1 | 0x00200000, 0, 7, 25, 113, 60},
    };
    EXPECT_EQ(*dialog, expected);
}

TEST_F(ResourceKinds, BitmapIsTheFilesPackedDibInPlace)
{
    std::vector<BYTE> file = DataFile("swatch.bmp");
    HRSRC found = FindResource(module_, IDB_SWATCH, RT_BITMAP);
    ASSERT_NE(found, nullptr);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    DWORD size = SizeofResource(module_, found);
    // The resource is the .bmp file without its 14-byte file header.
    EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(file.begin() + 14, file.end()));
    auto dib = LoadDibResource(module_, IDB_SWATCH);
    ASSERT_TRUE(dib);
    // Pointer equality shows the DIB views the module's resource data without copying it.
    EXPECT_EQ(dib->whole.data(), data);
    EXPECT_EQ(dib->width, 4);
    EXPECT_EQ(dib->height, 3);
    EXPECT_EQ(dib->header.biBitCount, 8);
    EXPECT_EQ(dib->colorCount, 4u);
    // Palette entry 2 is pure blue with no red.
    EXPECT_EQ(dib->Color(2).rgbRed, 0);
    EXPECT_EQ(dib->Color(2).rgbBlue, 255);
    EXPECT_EQ(dib->bits[1 * dib->stride + 1], 3); // pixel (1, 1) = x + 2y
}

TEST_F(ResourceKinds, BitmapDrawnAtBuildTimeIsInTheModule)
{
    auto dib = LoadDibResource(module_, IDB_GRADIENT);
    ASSERT_TRUE(dib) << LastResourceErrorText();
    EXPECT_EQ(dib->width, 40);
    EXPECT_EQ(dib->height, 30);
    EXPECT_EQ(dib->header.biBitCount, 24);
    // Pixel (x 5, y 2 from the top) lies in row 27 of the bottom-up rows.
    const BYTE* pixel = &dib->bits[27 * dib->stride + 5 * 3];
    // Bytes are in blue, green, red order. Blue is 0x55, green is y*8 = 16 and red is x*8 = 40.
    EXPECT_EQ(pixel[0], 0x55);
    EXPECT_EQ(pixel[1], 2 * 8);
    EXPECT_EQ(pixel[2], 5 * 8);
}

TEST_F(ResourceKinds, LoadBitmapMakesADrawableCopy)
{
    HBITMAP bitmap = LoadBitmap(module_, IDB_GRADIENT);
    ASSERT_NE(bitmap, nullptr) << LastResourceErrorText();
    BITMAP info;
    // GetObjectW returns the number of bytes it wrote, so the whole BITMAP was filled.
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 30);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // GetPixel counts rows from the top, so this is the same pixel read at row 27 of the bottom-up
    // bits above.
    EXPECT_EQ(GetPixel(dc, 5, 2), RGB(5 * 8, 2 * 8, 0x55)); // (x 5, y 2) from the top
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
    // A missing id gives null and ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadBitmap(module_, 999), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceKinds, IconAndCursorGroupsListTheirImages)
{
    std::vector<BYTE> ico = DataFile("panel.ico");
    auto group = LoadIconGroup(module_, IDI_PANEL);
    ASSERT_TRUE(group) << LastResourceErrorText();
    ASSERT_EQ(group->entries.size(), 2u);
    // 296 and 4264 are the two images' byte sizes; the offset computed below depends on them.
    EXPECT_EQ(group->entries[0], (IconGroupEntry{16, 16, 16, 4, 296, 1}));
    EXPECT_EQ(group->entries[1], (IconGroupEntry{32, 32, 0, 32, 4264, 2}));
    EXPECT_EQ(LookupIconIdFromGroup(*group, 32, 32), 2u);
    EXPECT_EQ(LookupIconIdFromGroup(*group, 16, 16), 1u);
    // 20 x 20 has no exact image and selects image 1.
    EXPECT_EQ(LookupIconIdFromGroup(*group, 20, 20), 1u);
    auto image = LoadIconImage(module_, 2, false);
    ASSERT_TRUE(image);
    // A 6-byte file header, two 16-byte directory entries and the first image's 296 bytes come
    // before image 2 in the .ico file.
    std::size_t at = 6 + 2 * 16 + 296;
    EXPECT_EQ(Span(image->dib.whole), std::vector<BYTE>(ico.begin() + at, ico.begin() + at + 4264));
    EXPECT_EQ(image->dib.height, 32);
    // A 32-pixel mask row at 1 bit per pixel takes 4 bytes, and the mask has 32 rows.
    EXPECT_EQ(image->dib.mask.size(), 4u * 32);

    auto cursors = LoadCursorGroup(module_, IDC_POINTER);
    ASSERT_TRUE(cursors);
    ASSERT_EQ(cursors->entries.size(), 1u);
    // Loads as a cursor (true), whose image carries the hotspot.
    auto cursor = LoadIconImage(module_, cursors->entries[0].imageId, true);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotspotX, 3);
    EXPECT_EQ(cursor->hotspotY, 5);
    EXPECT_EQ(cursor->dib.header.biBitCount, 1);
}

TEST_F(ResourceKinds, RegistryAndTypeLibraryAreRawFiles)
{
    auto registry = ResourceBytes(module_, IDR_SERVER, "REGISTRY");
    ASSERT_TRUE(registry);
    EXPECT_EQ(Span(*registry), DataFile("server.rgs"));
    // Type names match regardless of letter case: "typelib" finds the script's type library.
    auto typelib = ResourceBytes(module_, 1, "typelib");
    ASSERT_TRUE(typelib);
    EXPECT_EQ(Span(*typelib), DataFile("server.tlb"));
}

TEST_F(ResourceKinds, MissingIdsFailClearlyForEveryKind)
{
    struct Case {
        const char* kind;
        std::function<bool()> load;
    } cases[] = {
        {"string",
         [&] {
             WCHAR b[8];
             // Counts as loaded unless the call returns 0 and leaves an empty string in the
             // buffer.
             return LoadStringW(module_, 999, b, 8) > 0 || b[0] != 0;
         }},
        {"menu", [&] { return LoadMenuTemplate(module_, 999).has_value(); }},
        {"accelerators", [&] { return LoadAccelerators(module_, 999) != nullptr; }},
        {"dialog", [&] { return LoadDialogTemplate(module_, 999).has_value(); }},
        {"bitmap", [&] { return LoadDibResource(module_, 999).has_value(); }},
        {"icon", [&] { return LoadIconGroup(module_, 999).has_value(); }},
        {"cursor", [&] { return LoadCursorGroup(module_, 999).has_value(); }},
        {"registry", [&] { return FindResource(module_, 999, "REGISTRY") != nullptr; }},
        {"wrong type", [&] { return FindResource(module_, IDB_SWATCH, RT_MENU) != nullptr; }},
    };
    for (const Case& c : cases) {
        // Clears the last error so a code left by an earlier case cannot pass the check.
        SetLastError(0);
        EXPECT_FALSE(c.load()) << c.kind;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << c.kind;
        EXPECT_NE(LastResourceErrorText().find("no resource"), std::string::npos)
            << c.kind << ": " << LastResourceErrorText();
    }
}

TEST_F(ResourceKinds, HandlesOfOtherModulesAreRefused)
{
    HRSRC found = FindResource(module_, IDB_SWATCH, RT_BITMAP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 0u); // the program's image does not hold it
    EXPECT_EQ(LoadResource(nullptr, found), nullptr);
    int notAModule = 0;
    // The address of an int is not a module handle and gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(&notAModule), 1, RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HMODULE bare = LoadLibrary("TestMod.DLL"); // a library without resources
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(FindResource(bare, 1, RT_STRING), nullptr);
    // A valid module with no resources fails with a different code than a missing name.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(bare);
}

} // namespace
