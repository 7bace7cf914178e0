/*
 * Turns the tokens of a dialog or dialogex statement into a DialogTemplate. ParseDialog builds a
 * one-shot DialogParser. Its Run reads the rectangle and the optional help id, then one body
 * statement at a time until the closing brace. Each body statement either sets a field of the
 * dialog or appends one control through AddItem. Short control statements are looked up in
 * kStatements, which supplies the class, the default style and the argument shape, so a new
 * statement needs a row there and its keyword in kBodyWords. All values come through the shared
 * RcParser, whose readers skip an optional comma before each argument.
 */
#include "tools/rc/rc_dialog.h"

#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/window_types.h"

#include <array>

namespace {

// How the arguments of a short control statement are laid out.
enum class Shape {
    Text,   // "text", id, x, y, cx, cy
    NoText, // id, x, y, cx, cy
    Icon,   // icon, id, x, y [, cx, cy]
};

// One row per short control keyword; the keyword must be lowercase because IsWord compares it with
// the lowercased token.
struct ControlStatement {
    const char* word;
    const char16_t* className;
    DWORD style; // besides WS_CHILD | WS_VISIBLE
    Shape shape;
};

// The horizontal scroll bar style is zero, so a scrollbar gets only WS_CHILD | WS_VISIBLE unless
// its style argument adds bits.
constexpr DWORD kScrollBarHorizontal = 0; // SBS_HORZ

// Each keyword matches a whole token, so "checkbox" never takes the start of "autocheckbox" and
// the rows may be in any order.
constexpr std::array<ControlStatement, 15> kStatements = {{
    {"ltext", u"STATIC", SS_LEFT | WS_GROUP, Shape::Text},
    {"ctext", u"STATIC", SS_CENTER | WS_GROUP, Shape::Text},
    {"rtext", u"STATIC", SS_RIGHT | WS_GROUP, Shape::Text},
    {"icon", u"STATIC", SS_ICON, Shape::Icon},
    {"pushbutton", u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, Shape::Text},
    {"defpushbutton", u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, Shape::Text},
    {"groupbox", u"BUTTON", BS_GROUPBOX, Shape::Text},
    {"checkbox", u"BUTTON", BS_CHECKBOX | WS_TABSTOP, Shape::Text},
    {"autocheckbox", u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, Shape::Text},
    {"radiobutton", u"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, Shape::Text},
    {"autoradiobutton", u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, Shape::Text},
    {"edittext", u"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, Shape::NoText},
    {"combobox", u"COMBOBOX", CBS_SIMPLE | WS_TABSTOP, Shape::NoText},
    {"listbox", u"LISTBOX", LBS_NOTIFY | WS_BORDER, Shape::NoText},
    {"scrollbar", u"SCROLLBAR", kScrollBarHorizontal, Shape::NoText},
}};

// Keywords that begin the next body statement. MoreArguments stops at them, so an optional
// trailing argument written without a comma is not confused with the next line: after ltext
// "Name", 1, 4, 4, 40, 8 a following edittext ends the ltext instead of being evaluated as its
// style.
constexpr std::initializer_list<const char*> kBodyWords = {
    "style", "exstyle", "caption", "class", "menu", "font", "control", "ltext", "ctext", "rtext", "icon",
    "pushbutton", "defpushbutton", "groupbox", "checkbox", "autocheckbox", "radiobutton", "autoradiobutton",
    "edittext", "combobox", "listbox", "scrollbar"};

class DialogParser {
  public:
    DialogParser(RcParser& p, bool extended) : p_(p) { d_.extended = extended; }

    DialogTemplate Run()
    {
        // Coord skips an optional comma first, so "10 20 100 50" and "10, 20, 100, 50" read alike;
        // each value must fit -32768..32767.
        d_.x = p_.Coord();
        d_.y = p_.Coord();
        d_.cx = p_.Coord();
        d_.cy = p_.Coord();
        // A comma after cy is the only sign of a help id, since without one the next token must be
        // the opening brace.
        if (p_.Peek().kind == RcToken::Comma) {
            if (!d_.extended) p_.Error("a dialog's help id needs dialogex");
            d_.helpId = p_.Dword();
        }
        p_.Expect(RcToken::LeftBrace, "{");
        while (p_.Peek().kind != RcToken::RightBrace)
            BodyStatement();
        // Consumes the brace that ended the loop. An End token reaching BodyStatement fails there
        // because no keyword matches, so a missing brace is reported rather than looping.
        p_.Next();
        return std::move(d_);
    }

  private:
    void BodyStatement()
    {
        // Any keyword may repeat: a later style, caption, class, menu or font replaces the earlier
        // one, while controls accumulate.
        if (p_.TakeWord("style"))
            d_.style = p_.Dword();
        else if (p_.TakeWord("exstyle"))
            d_.exStyle = p_.Dword();
        else if (p_.TakeWord("caption"))
            d_.caption = p_.WideText();
        else if (p_.TakeWord("class"))
            d_.className = p_.WideText();
        else if (p_.TakeWord("menu"))
            d_.menuId = p_.Id();
        else if (p_.TakeWord("font"))
            Font();
        else if (p_.TakeWord("control"))
            Control();
        else if (!ShortControl())
            p_.Error("expected style, exstyle, caption, class, menu, font, control or a control statement");
    }

    // The point size and face are required. Weight, italic flag and character set follow only in a
    // dialogex; each is optional and the font ends when the next token starts a statement or
    // closes the body.
    void Font()
    {
        d_.fontPointSize = p_.Word();
        d_.fontFace = p_.WideText();
        if (!p_.MoreArguments(kBodyWords)) return;
        if (!d_.extended) p_.Error("a font's weight, italic flag and character set need dialogex");
        // The weight is checked against 0..1000, so 700 passes and 1200 is rejected at its line.
        d_.fontWeight = static_cast<WORD>(p_.Ranged(0, 1000, "font weight"));
        if (p_.MoreArguments(kBodyWords)) d_.fontItalic = p_.Ranged(0, 1, "italic flag (0 or 1)") == 1;
        if (p_.MoreArguments(kBodyWords)) d_.fontCharset = static_cast<BYTE>(p_.Ranged(0, 255, "character set"));
    }

    // A control's help id after its extended style, in a dialogex only.
    void HelpId(DialogItemTemplate& item)
    {
        if (!p_.MoreArguments(kBodyWords)) return;
        if (!d_.extended) p_.Error("a control's help id needs dialogex");
        item.helpId = p_.Dword();
    }

    // The generic control takes its class and style verbatim. Unlike the short statements it adds
    // no WS_CHILD or WS_VISIBLE, and its style is a plain Dword expression, so NOT cannot be used
    // there.
    void Control()
    {
        DialogItemTemplate item;
        item.text = p_.WideText();
        item.id = p_.ControlId();
        item.className = p_.WideText();
        item.style = p_.Dword();
        Rectangle(item);
        // A help id is looked for only after an extended style, since it follows that argument.
        if (p_.MoreArguments(kBodyWords)) {
            item.exStyle = p_.Dword();
            HelpId(item);
        }
        AddItem(std::move(item));
    }

    // Tries each table keyword in turn; a false return leaves the token in place so that
    // BodyStatement can report it.
    bool ShortControl()
    {
        for (const ControlStatement& statement : kStatements)
            if (p_.TakeWord(statement.word)) {
                ShortControl(statement);
                return true;
            }
        return false;
    }

    void ShortControl(const ControlStatement& statement)
    {
        DialogItemTemplate item;
        item.className = statement.className;
        // Text shapes read a quoted text and the Icon shape reads an icon reference; NoText
        // controls keep an empty text.
        if (statement.shape == Shape::Text) item.text = p_.WideText();
        if (statement.shape == Shape::Icon) item.text = IconName();
        item.id = p_.ControlId();
        // An icon needs only its position. cx and cy are read as a pair when another argument
        // follows; otherwise they keep the template's defaults.
        if (statement.shape == Shape::Icon) {
            item.x = p_.Coord();
            item.y = p_.Coord();
            if (p_.MoreArguments(kBodyWords)) {
                item.cx = p_.Coord();
                item.cy = p_.Coord();
            }
        } else {
            Rectangle(item);
        }
        // The defaults are set after the geometry so the optional style argument can adjust them:
        // pushbutton ..., NOT WS_TABSTOP gives WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON without the
        // tab stop.
        item.style = WS_CHILD | WS_VISIBLE | statement.style;
        if (p_.MoreArguments(kBodyWords)) item.style = p_.StyleWith(item.style);
        if (p_.MoreArguments(kBodyWords)) {
            item.exStyle = p_.Dword();
            HelpId(item);
        }
        AddItem(std::move(item));
    }

    // An icon by its resource id ("#<id>", as static controls read it) or by a quoted name.
    WString IconName()
    {
        // The comma is skipped here so that Peek sees the argument itself and can tell a quoted
        // name from a numeric id.
        p_.SkipComma();
        if (p_.Peek().kind == RcToken::String) return p_.WideText();
        // A number or header name worth 101 becomes the text "#101"; 0 is rejected as out of
        // range.
        return Utf8ToWide("#" + std::to_string(static_cast<UINT>(p_.Ranged(1, 0xFFFF, "icon id"))));
    }

    void Rectangle(DialogItemTemplate& item)
    {
        item.x = p_.Coord();
        item.y = p_.Coord();
        item.cx = p_.Coord();
        item.cy = p_.Coord();
    }

    void AddItem(DialogItemTemplate item)
    {
        // The limit is checked after the push, so the error is raised just after the control that
        // went over kMaxDialogItems.
        d_.items.push_back(std::move(item));
        if (d_.items.size() > kMaxDialogItems) p_.Error("too many controls in one dialog");
    }

    RcParser& p_;
    DialogTemplate d_;
};

} // namespace

DialogTemplate ParseDialog(RcParser& parser, bool extended)
{
    return DialogParser(parser, extended).Run();
}
