/*
 * Compiles a resource script into a resource image. Compiler is an RcParser: Run reads and
 * tokenizes the script, then Statement dispatches each top-level keyword to a handler that parses
 * its body, encodes a payload and hands it to Add. Add stores the payload in writer_ under the
 * current language, and writer_.Finish then assembles the image. The script and each data file
 * read are appended to result_.inputs. Faults are thrown as RcError, naming file_ and usually
 * itemLine_, the line of the statement being compiled.
 */
#include "tools/rc/rc_compiler.h"

#include "platform/base/ascii.h"
#include "platform/base/wide.h"
#include "platform/resources/accelerators.h"
#include "platform/resources/dialog_init.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/resources.h"
#include "platform/resources/toolbar_template.h"
#include "platform/resources/version_info.h"
#include "tools/rc/rc_dialog.h"
#include "tools/rc/rc_lexer.h"
#include "tools/rc/rc_menuex.h"
#include "tools/rc/rc_parser.h"
#include "tools/rc/rc_symbols.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

// Largest file a script may name (the image's per-resource cap).
constexpr std::uintmax_t kMaxInputFile = resource_format::kMaxPayloadSize;

// Parses with the RcParser helpers over tokens_, keeping the statement's line in itemLine_ and the
// language in force in language_.
class Compiler : public RcParser {
  public:
    Compiler(const fs::path& script, const std::vector<fs::path>& includeDirs)
        : script_(script), dirs_(includeDirs)
    {
        // The script's own directory is searched first, then the include directories in the order
        // given; FindFile takes the first match.
        dirs_.insert(dirs_.begin(), script.parent_path());
    }

    RcResult Run()
    {
        result_.inputs.push_back(script_);
        // ReadText must run first: it sets file_, which TokenizeRc and every later error message
        // use.
        std::string text = ReadText(script_);
        tokens_ = TokenizeRc(text, file_);
        while (Peek().kind != RcToken::End)
            Statement();
        std::string why;
        auto image = writer_.Finish(&why);
        // A fault found only while assembling has no statement of its own, so it is reported at
        // the line of the end token.
        if (!image) throw RcError(file_, Peek().line, why);
        result_.image = std::move(*image);
        return std::move(result_);
    }

  private:
    // Files; a fault names the line of the statement that names the file.
    fs::path FindFile(const std::string& name) const
    {
        for (const fs::path& dir : dirs_) {
            fs::path p = dir / name;
            std::error_code ec;
            // Errors are swallowed: a missing or non-regular path simply moves the search on to
            // the next directory.
            if (fs::is_regular_file(p, ec)) return p;
        }
        throw RcError(file_, itemLine_, "cannot find file \"" + name + "\"");
    }
    std::vector<BYTE> ReadFile(const fs::path& path)
    {
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        if (ec) throw RcError(file_, itemLine_, "cannot read " + path.string() + ": " + ec.message());
        // Size is checked before reading, so an oversized file is refused without being loaded; a
        // file of exactly kMaxInputFile bytes passes.
        if (size > kMaxInputFile)
            throw RcError(file_, itemLine_,
                          path.string() + " is " + std::to_string(size) +
                              " bytes, above the resource cap of " + std::to_string(kMaxInputFile));
        std::string reason;
        std::optional<std::string> bytes = ReadRcSource(path, &reason);
        if (!bytes) throw RcError(file_, itemLine_, "cannot read " + path.string() + ": " + reason);
        // Recorded as an input only once it has been read.
        result_.inputs.push_back(path);
        return std::vector<BYTE>(bytes->begin(), bytes->end());
    }
    std::string ReadText(const fs::path& path)
    {
        std::string reason;
        std::optional<std::string> text = ReadRcSource(path, &reason);
        // No statement is being compiled yet, so this fault carries only the path, not a line.
        if (!text) throw RcError(path.string(), "cannot read script: " + reason);
        file_ = path.string();
        return std::move(*text);
    }

    void Add(UINT type, UINT id, std::vector<BYTE> payload, const std::string& typeName = {})
    {
        std::string why;
        // Resources are keyed by type name or number, id and the language in force; a LANGUAGE
        // statement changes language_ for every resource after it, not before. Any refusal by the
        // writer is reported at itemLine_.
        if (!writer_.Add({typeName, type, id, language_}, std::move(payload), &why))
            throw RcError(file_, itemLine_, why);
    }

    // Statements.
    void Statement()
    {
        const RcToken& t = Peek();
        // Set before dispatch so file lookups and Add inside the handler report the statement's
        // first line.
        itemLine_ = t.line;
        if (t.kind == RcToken::Include) {
            Next();
            // The header is found like any other file and read into symbols_, whose names later
            // statements can use.
            symbols_.ReadHeader(FindFile(t.text), result_.inputs, file_, t.line);
            return;
        }
        if (t.kind != RcToken::Name) Error("expected a statement");
        // Keywords are case-insensitive: DIALOGEX lowers to dialogex and calls Dialog(true).
        std::string word = AsciiLower(Next().text);
        if (word == "language")
            language_ = Word();
        else if (word == "stringtable")
            StringTable();
        else if (word == "menu")
            Menu();
        else if (word == "menuex")
            MenuEx();
        else if (word == "accelerators")
            Accelerators();
        else if (word == "dialog" || word == "dialogex")
            Dialog(word == "dialogex");
        else if (word == "toolbar")
            Toolbar();
        else if (word == "dlginit")
            DialogInit();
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
            // Each entry's own line, so a fault in Add names the string rather than the
            // STRINGTABLE keyword.
            itemLine_ = Peek().line;
            UINT id = Id();
            // Each string becomes its own RT_STRING resource under its own id.
            Add(RT_STRING, id, EncodeStringResource(WideText()));
        }
        Next();
    }

    void MenuItems(std::vector<MenuTemplateItem>& items, std::size_t depth)
    {
        // The top level is depth 0 and each popup adds one, so popups may nest kMaxMenuDepth
        // levels below the top.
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
                // Checked after the children are parsed, so a popup holding only separators still
                // passes.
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
            // Commas between flags are optional; the first word that is not a flag ends the loop
            // and is left for the caller.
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

    void MenuEx()
    {
        UINT id = Id();
        Add(RT_MENU, id, EncodeMenuTemplate(ParseMenuEx(*this)));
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
                    // Control characters: ^c uppercases to 'C' (0x43), minus '@' (0x40), giving
                    // key 3.
                    a.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(keyText[1])) - '@');
                } else if (keyText.size() == 1 && static_cast<unsigned char>(keyText[0]) < 0x80) {
                    char c = keyText[0];
                    // A virtual key takes the uppercase code, so "a" with VIRTKEY becomes 0x41; a
                    // character key keeps the case as typed.
                    a.key = static_cast<WORD>(
                        (a.fVirt & FVIRTKEY) ? std::toupper(static_cast<unsigned char>(c)) : c);
                } else {
                    throw RcError(file_, line,
                                  "accelerator key \"" + keyText + "\" is not one ASCII character or ^X");
                }
            }
            table.push_back(a);
            // Checked after the push, so exactly kMaxAccelerators entries are allowed.
            if (table.size() > kMaxAccelerators) Error("too many accelerators in one table");
        }
        Next();
        Add(RT_ACCELERATOR, id, EncodeAccelerators(table));
    }

    void Dialog(bool extended)
    {
        UINT id = Id();
        Add(RT_DIALOG, id, EncodeDialogTemplate(ParseDialog(*this, extended)));
    }

    void Toolbar()
    {
        UINT id = Id();
        ToolbarTemplate toolbar;
        toolbar.imageWidth = static_cast<WORD>(Ranged(1, 0xFFFF, "image width"));
        toolbar.imageHeight = static_cast<WORD>(Ranged(1, 0xFFFF, "image height"));
        Expect(RcToken::LeftBrace, "{");
        while (Peek().kind != RcToken::RightBrace) {
            // A separator is stored as command 0, which is why button ids start at 1.
            if (TakeWord("separator"))
                toolbar.commands.push_back(0);
            else if (TakeWord("button"))
                toolbar.commands.push_back(static_cast<UINT>(Ranged(1, 0xFFFF, "command id")));
            else
                Error("expected button or separator");
            if (toolbar.commands.size() > kMaxToolbarButtons) Error("too many buttons in one toolbar");
        }
        Next();
        Add(RT_TOOLBAR, id, EncodeToolbarTemplate(toolbar));
    }

    void DialogInit()
    {
        UINT id = Id();
        Expect(RcToken::LeftBrace, "{");
        std::vector<DialogInitEntry> entries;
        while (Peek().kind != RcToken::RightBrace) {
            DialogInitEntry entry;
            entry.controlId = static_cast<UINT>(Ranged(1, 0xFFFF, "control id"));
            // The message's line is taken before Value consumes it, so the fault points at the
            // message.
            const int line = Peek().line;
            entry.message = static_cast<UINT>(Value());
            if (entry.message != kDialogInitListBoxAdd && entry.message != kDialogInitComboBoxAdd)
                throw RcError(file_, line, "a dialog-init entry adds a string: LB_ADDSTRING or CB_ADDSTRING");
            entry.text = Text();
            if (entry.text.find('\0') != std::string::npos) Error("a dialog-init text holds no NUL");
            entries.push_back(std::move(entry));
            if (entries.size() > kMaxDialogInitEntries) Error("too many dialog-init entries");
        }
        Next();
        Add(RT_DLGINIT, id, EncodeDialogInit(entries));
    }

    void Bitmap()
    {
        UINT id = Id();
        // The script names a BMP file; PackedDibOfBmpFile turns it into the stored payload, and
        // any fault is prefixed with the path.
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
            // Each image becomes its own RT_ICON or RT_CURSOR under a fresh id, added before the
            // next id is asked for; the group resource under the script's id then lists those ids
            // and sizes.
            image.entry.imageId = writer_.NextFreeId(imageType);
            std::vector<BYTE> payload = cursor ? EncodeCursorImage(image.hotspotX, image.hotspotY, image.dib)
                                               : std::vector<BYTE>(image.dib.begin(), image.dib.end());
            // bytesInRes records the size of the payload actually stored, which for a cursor is
            // what EncodeCursorImage built from the hotspot and the DIB.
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
        // A name that is not a known symbol is a custom type name, kept as text with type 0; a
        // symbol or number is a numeric type in 1..65535 with an empty name.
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
        // Signature and structure version are set before parsing; the script has no field that
        // changes them.
        v.fixed.dwSignature = kFixedFileInfoSignature;
        v.fixed.dwStrucVersion = kFixedFileInfoStrucVersion;
        Expect(RcToken::LeftBrace, "{");
        auto fourPart = [&](DWORD& ms, DWORD& ls) {
            WORD a = Word(), b = Word(), c = Word(), d = Word();
            // FILEVERSION 1,2,3,4 gives MS = MAKELONG(2, 1) = 0x00010002 and LS = 0x00030004: the
            // first part is the high word.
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
                // Language in the low word, code page in the high: 0x0409 and 1200 (0x04B0) make
                // 0x04B00409.
                v.translations.push_back(MAKELONG(lang, codePage));
            } else if (TakeWord("strings")) {
                VersionStringTable table;
                table.key = WideText();
                Expect(RcToken::LeftBrace, "{");
                while (Peek().kind != RcToken::RightBrace) {
                    // Each entry is a name followed by its value, both read as wide text.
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
        // The limit applies to the encoded block, so it can only be checked after encoding.
        if (block.size() > kMaxVersionBlock) Error("version record too large");
        Add(RT_VERSION, 1, std::move(block));
    }

    fs::path script_;
    std::vector<fs::path> dirs_;
    int itemLine_ = 1; // where the resource being added was written
    // Applied to every resource until a LANGUAGE statement replaces it.
    WORD language_ = kDefaultResourceLanguage;
    ResourceImageWriter writer_;
    RcResult result_;
};

} // namespace

RcResult CompileResourceScript(const fs::path& script, const std::vector<fs::path>& includeDirs)
{
    // A fresh Compiler per script; every fault leaves as an RcError exception.
    return Compiler(script, includeDirs).Run();
}
