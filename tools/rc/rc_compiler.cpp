#include "tools/rc/rc_compiler.h"

#include "platform/base/wide.h"
#include "platform/resources/accelerators.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/resources.h"
#include "platform/resources/version_info.h"
#include "tools/rc/rc_lexer.h"
#include "tools/rc/rc_symbols.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Largest file a script may name (the image's per-resource cap).
constexpr std::uintmax_t kMaxInputFile = resource_format::kMaxPayloadSize;

class Compiler {
  public:
    Compiler(const fs::path& script, const std::vector<fs::path>& includeDirs)
        : script_(script), dirs_(includeDirs)
    {
        dirs_.insert(dirs_.begin(), script.parent_path());
    }

    RcResult Run()
    {
        result_.inputs.push_back(script_);
        std::string text = ReadText(script_);
        tokens_ = TokenizeRc(text, file_);
        while (Peek().kind != RcToken::End)
            Statement();
        std::string why;
        auto image = writer_.Finish(&why);
        if (!image) throw RcError(file_, Peek().line, why);
        result_.image = std::move(*image);
        return std::move(result_);
    }

  private:
    // Tokens.
    const RcToken& Peek() const { return tokens_[pos_]; }
    const RcToken& Next()
    {
        const RcToken& t = tokens_[pos_];
        if (t.kind != RcToken::End) ++pos_;
        return t;
    }
    [[noreturn]] void Error(const std::string& what) const { throw RcError(file_, Peek().line, what); }
    void SkipComma()
    {
        if (Peek().kind == RcToken::Comma) ++pos_;
    }
    bool IsWord(const char* word) const { return Peek().kind == RcToken::Name && Lower(Peek().text) == word; }
    bool TakeWord(const char* word)
    {
        if (!IsWord(word)) return false;
        ++pos_;
        return true;
    }
    void Expect(RcToken::Kind kind, const char* what)
    {
        if (Peek().kind != kind) Error(std::string("expected ") + what);
        ++pos_;
    }
    std::int64_t Value()
    {
        SkipComma();
        return EvaluateRcExpression(tokens_, pos_, symbols_, file_);
    }
    std::int64_t Ranged(std::int64_t lo, std::int64_t hi, const char* what)
    {
        int line = Peek().line;
        std::int64_t v = Value();
        if (v < lo || v > hi)
            throw RcError(file_, line, std::string(what) + " " + std::to_string(v) + " out of range");
        return v;
    }
    UINT Id() { return static_cast<UINT>(Ranged(0, 0xFFFF, "id")); }
    WORD Word() { return static_cast<WORD>(Ranged(0, 0xFFFF, "value")); }
    DWORD Dword()
    {
        return static_cast<DWORD>(static_cast<std::uint32_t>(Ranged(-0x80000000ll, 0xFFFFFFFFll, "value")));
    }
    SHORT Coord() { return static_cast<SHORT>(Ranged(-32768, 32767, "coordinate")); }
    std::string Text()
    {
        SkipComma();
        if (Peek().kind != RcToken::String) Error("expected a quoted text");
        return Next().text;
    }
    WString WideText()
    {
        int line = Peek().line;
        std::string utf8 = Text();
        std::size_t i = 0;
        while (i < utf8.size())
            if (!DecodeUtf8(utf8, i)) throw RcError(file_, line, "text is not valid UTF-8");
        WString w = Utf8ToWide(utf8);
        if (w.size() > 0xFFFF) throw RcError(file_, line, "text longer than 65535 units");
        return w;
    }

    // Files; a fault names the line of the statement that names the file.
    fs::path FindFile(const std::string& name) const
    {
        for (const fs::path& dir : dirs_) {
            fs::path p = dir / name;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p;
        }
        throw RcError(file_, itemLine_, "cannot find file \"" + name + "\"");
    }
    std::vector<BYTE> ReadFile(const fs::path& path)
    {
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        if (ec) throw RcError(file_, itemLine_, "cannot read " + path.string() + ": " + ec.message());
        if (size > kMaxInputFile)
            throw RcError(file_, itemLine_,
                          path.string() + " is " + std::to_string(size) +
                              " bytes, above the resource cap of " + std::to_string(kMaxInputFile));
        std::string reason;
        std::optional<std::string> bytes = ReadRcSource(path, &reason);
        if (!bytes) throw RcError(file_, itemLine_, "cannot read " + path.string() + ": " + reason);
        result_.inputs.push_back(path);
        return std::vector<BYTE>(bytes->begin(), bytes->end());
    }
    std::string ReadText(const fs::path& path)
    {
        std::string reason;
        std::optional<std::string> text = ReadRcSource(path, &reason);
        if (!text) throw RcError(path.string(), "cannot read script: " + reason);
        file_ = path.string();
        return std::move(*text);
    }

    void Add(UINT type, UINT id, std::vector<BYTE> payload, const std::string& typeName = {})
    {
        std::string why;
        if (!writer_.Add({typeName, type, id, language_}, std::move(payload), &why))
            throw RcError(file_, itemLine_, why);
    }

    // Statements.
    void Statement()
    {
        const RcToken& t = Peek();
        itemLine_ = t.line;
        if (t.kind == RcToken::Include) {
            Next();
            symbols_.ReadHeader(FindFile(t.text), result_.inputs, file_, t.line);
            return;
        }
        if (t.kind != RcToken::Name) Error("expected a statement");
        std::string word = Lower(Next().text);
        if (word == "language")
            language_ = Word();
        else if (word == "stringtable")
            StringTable();
        else if (word == "menu")
            Menu();
        else if (word == "accelerators")
            Accelerators();
        else if (word == "dialog")
            Dialog();
        else if (word == "bitmap")
            Bitmap();
        else if (word == "icon" || word == "cursor")
            IconOrCursor(word == "cursor");
        else if (word == "data")
            Data();
        else if (word == "version")
            Version();
        else
            throw RcError(file_, t.line, "unknown statement " + t.text);
    }

    void StringTable()
    {
        Expect(RcToken::LeftBrace, "{");
        while (Peek().kind != RcToken::RightBrace) {
            itemLine_ = Peek().line;
            UINT id = Id();
            Add(RT_STRING, id, EncodeStringResource(WideText()));
        }
        Next();
    }

    void MenuItems(std::vector<MenuTemplateItem>& items, std::size_t depth)
    {
        if (depth > kMaxMenuDepth) Error("menu nested too deeply");
        Expect(RcToken::LeftBrace, "{");
        while (Peek().kind != RcToken::RightBrace) {
            MenuTemplateItem item;
            if (TakeWord("separator")) {
                item.separator = true;
            } else if (TakeWord("popup")) {
                item.text = WideText();
                MenuFlags(item);
                MenuItems(item.children, depth + 1);
                if (item.children.empty()) Error("empty popup");
            } else if (TakeWord("item")) {
                item.text = WideText();
                item.id = Id();
                MenuFlags(item);
            } else {
                Error("expected popup, item or separator");
            }
            items.push_back(std::move(item));
        }
        Next();
    }
    void MenuFlags(MenuTemplateItem& item)
    {
        while (true) {
            SkipComma();
            if (TakeWord("grayed"))
                item.grayed = true;
            else if (TakeWord("inactive"))
                item.disabled = true;
            else if (TakeWord("checked"))
                item.checked = true;
            else if (TakeWord("menubreak"))
                item.menuBreak = true;
            else if (TakeWord("menubarbreak"))
                item.menuBarBreak = true;
            else if (TakeWord("help"))
                item.rightJustify = true;
            else
                return;
        }
    }
    void Menu()
    {
        UINT id = Id();
        MenuTemplate menu;
        MenuItems(menu.items, 0);
        Add(RT_MENU, id, EncodeMenuTemplate(menu));
    }

    void Accelerators()
    {
        UINT id = Id();
        Expect(RcToken::LeftBrace, "{");
        std::vector<ACCEL> table;
        while (Peek().kind != RcToken::RightBrace) {
            ACCEL a;
            int line = Peek().line;
            std::string keyText;
            bool isText = Peek().kind == RcToken::String;
            if (isText)
                keyText = Text();
            else
                a.key = Word();
            a.cmd = static_cast<WORD>(Id());
            while (true) {
                SkipComma();
                if (TakeWord("virtkey"))
                    a.fVirt |= FVIRTKEY;
                else if (TakeWord("ascii"))
                    a.fVirt &= static_cast<BYTE>(~FVIRTKEY);
                else if (TakeWord("control"))
                    a.fVirt |= FCONTROL;
                else if (TakeWord("shift"))
                    a.fVirt |= FSHIFT;
                else if (TakeWord("alt"))
                    a.fVirt |= FALT;
                else if (TakeWord("noinvert"))
                    a.fVirt |= FNOINVERT;
                else
                    break;
            }
            if (isText) {
                if (keyText.size() == 2 && keyText[0] == '^' &&
                    std::isalpha(static_cast<unsigned char>(keyText[1]))) {
                    if (a.fVirt & FVIRTKEY)
                        throw RcError(file_, line, "^X keys are characters, not virtual keys");
                    a.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(keyText[1])) - '@');
                } else if (keyText.size() == 1 && static_cast<unsigned char>(keyText[0]) < 0x80) {
                    char c = keyText[0];
                    a.key = static_cast<WORD>(
                        (a.fVirt & FVIRTKEY) ? std::toupper(static_cast<unsigned char>(c)) : c);
                } else {
                    throw RcError(file_, line,
                                  "accelerator key \"" + keyText + "\" is not one ASCII character or ^X");
                }
            }
            table.push_back(a);
            if (table.size() > kMaxAccelerators) Error("too many accelerators in one table");
        }
        Next();
        Add(RT_ACCELERATOR, id, EncodeAccelerators(table));
    }

    void Dialog()
    {
        DialogTemplate d;
        UINT id = Id();
        d.x = Coord();
        d.y = Coord();
        d.cx = Coord();
        d.cy = Coord();
        Expect(RcToken::LeftBrace, "{");
        while (Peek().kind != RcToken::RightBrace) {
            if (TakeWord("style"))
                d.style = Dword();
            else if (TakeWord("exstyle"))
                d.exStyle = Dword();
            else if (TakeWord("caption"))
                d.caption = WideText();
            else if (TakeWord("class"))
                d.className = WideText();
            else if (TakeWord("menu"))
                d.menuId = Id();
            else if (TakeWord("font")) {
                d.fontPointSize = Word();
                d.fontFace = WideText();
            } else if (TakeWord("control")) {
                DialogItemTemplate item;
                item.text = WideText();
                item.id = static_cast<UINT>(static_cast<WORD>(Ranged(-1, 0xFFFF, "control id")));
                item.className = WideText();
                item.style = Dword();
                item.x = Coord();
                item.y = Coord();
                item.cx = Coord();
                item.cy = Coord();
                SkipComma();
                if (Peek().kind != RcToken::RightBrace && !IsDialogWord()) item.exStyle = Dword();
                d.items.push_back(std::move(item));
                if (d.items.size() > kMaxDialogItems) Error("too many controls in one dialog");
            } else {
                Error("expected style, exstyle, caption, class, menu, font or control");
            }
        }
        Next();
        Add(RT_DIALOG, id, EncodeDialogTemplate(d));
    }
    bool IsDialogWord() const
    {
        for (const char* w : {"style", "exstyle", "caption", "class", "menu", "font", "control"})
            if (IsWord(w)) return true;
        return false;
    }

    void Bitmap()
    {
        UINT id = Id();
        fs::path path = FindFile(Text());
        std::vector<BYTE> file = ReadFile(path);
        std::string why;
        auto dib = PackedDibOfBmpFile(file, &why);
        if (!dib) Error(path.string() + ": " + why);
        Add(RT_BITMAP, id, std::vector<BYTE>(dib->begin(), dib->end()));
    }

    void IconOrCursor(bool cursor)
    {
        UINT id = Id();
        fs::path path = FindFile(Text());
        std::vector<BYTE> file = ReadFile(path);
        std::string why;
        auto images = ReadIconFile(file, cursor, &why);
        if (!images) Error(path.string() + ": " + why);
        IconGroup group;
        group.cursor = cursor;
        UINT imageType = cursor ? RT_CURSOR : RT_ICON;
        for (IconFileImage& image : *images) {
            image.entry.imageId = writer_.NextFreeId(imageType);
            std::vector<BYTE> payload = cursor ? EncodeCursorImage(image.hotspotX, image.hotspotY, image.dib)
                                               : std::vector<BYTE>(image.dib.begin(), image.dib.end());
            image.entry.bytesInRes = static_cast<DWORD>(payload.size());
            Add(imageType, image.entry.imageId, std::move(payload));
            group.entries.push_back(image.entry);
        }
        Add(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, id, EncodeIconGroup(group));
    }

    void Data()
    {
        std::string typeName;
        UINT type = 0;
        if (Peek().kind == RcToken::Name && !symbols_.Find(Peek().text)) {
            auto name = NormalizeResourceTypeName(Peek().text);
            if (!name) Error("resource type name " + Peek().text + " is longer than 11 characters");
            typeName = *name;
            Next();
        } else {
            type = static_cast<UINT>(Ranged(1, 0xFFFF, "resource type"));
        }
        UINT id = Id();
        fs::path path = FindFile(Text());
        Add(type, id, ReadFile(path), typeName);
    }

    void Version()
    {
        VersionRecord v;
        v.fixed.dwSignature = kFixedFileInfoSignature;
        v.fixed.dwStrucVersion = kFixedFileInfoStrucVersion;
        Expect(RcToken::LeftBrace, "{");
        auto fourPart = [&](DWORD& ms, DWORD& ls) {
            WORD a = Word(), b = Word(), c = Word(), d = Word();
            ms = MAKELONG(b, a);
            ls = MAKELONG(d, c);
        };
        while (Peek().kind != RcToken::RightBrace) {
            if (TakeWord("fileversion"))
                fourPart(v.fixed.dwFileVersionMS, v.fixed.dwFileVersionLS);
            else if (TakeWord("productversion"))
                fourPart(v.fixed.dwProductVersionMS, v.fixed.dwProductVersionLS);
            else if (TakeWord("fileflagsmask"))
                v.fixed.dwFileFlagsMask = Dword();
            else if (TakeWord("fileflags"))
                v.fixed.dwFileFlags = Dword();
            else if (TakeWord("fileos"))
                v.fixed.dwFileOS = Dword();
            else if (TakeWord("filetype"))
                v.fixed.dwFileType = Dword();
            else if (TakeWord("filesubtype"))
                v.fixed.dwFileSubtype = Dword();
            else if (TakeWord("translation")) {
                WORD lang = Word();
                WORD codePage = Word();
                v.translations.push_back(MAKELONG(lang, codePage));
            } else if (TakeWord("strings")) {
                VersionStringTable table;
                table.key = WideText();
                Expect(RcToken::LeftBrace, "{");
                while (Peek().kind != RcToken::RightBrace) {
                    WString name = WideText();
                    table.values.emplace_back(std::move(name), WideText());
                }
                Next();
                v.tables.push_back(std::move(table));
            } else {
                Error("expected a version field, translation or strings");
            }
        }
        Next();
        std::vector<BYTE> block = EncodeVersionRecord(v);
        if (block.size() > kMaxVersionBlock) Error("version record too large");
        Add(RT_VERSION, 1, std::move(block));
    }

    fs::path script_;
    std::vector<fs::path> dirs_;
    std::string file_;
    std::vector<RcToken> tokens_;
    std::size_t pos_ = 0;
    int itemLine_ = 1; // where the resource being added was written
    RcSymbols symbols_;
    WORD language_ = kDefaultResourceLanguage;
    ResourceImageWriter writer_;
    RcResult result_;
};

} // namespace

RcResult CompileResourceScript(const fs::path& script, const std::vector<fs::path>& includeDirs)
{
    return Compiler(script, includeDirs).Run();
}
