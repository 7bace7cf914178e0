#include "platform/gdi/fitting_font.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace {

// The narrower forms made so far, by the LOGFONT they were made from.
class NarrowerForms {
  public:
    HFONT Get(const LOGFONTW& font)
    {
        std::string key(reinterpret_cast<const char*>(&font), sizeof font);
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = forms_.find(key);
        if (found != forms_.end()) return found->second;
        HFONT made = CreateFontIndirectW(&font);
        if (made) forms_.emplace(std::move(key), made);
        return made;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, HFONT> forms_;
};

NarrowerForms& Forms()
{
    static NarrowerForms* forms = new NarrowerForms; // its fonts live as long as the process
    return *forms;
}

int WidestText(HDC dc, HFONT font, const std::vector<std::string>& texts)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    int widest = 0;
    for (const std::string& text : texts) {
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, previous);
    return widest;
}

// A font and its narrower forms, widest first; a form that cannot be made
// is null.
class FontForms {
  public:
    static constexpr std::size_t kCount = 3;

    FontForms(HDC dc, HFONT font) : forms_{font, nullptr, nullptr}
    {
        LOGFONTW base{};
        if (GetObjectType(font) != OBJ_FONT || GetObjectW(font, sizeof base, &base) != sizeof base) return;
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        // A form a pixel lower keeps its proportions (width 0); the narrowed
        // form keeps the height the font is drawn at.
        LOGFONTW lower = base;
        lower.lfHeight = std::max<LONG>(1, metrics.tmHeight - 1);
        lower.lfWidth = 0;
        LOGFONTW narrowed = base;
        narrowed.lfHeight = metrics.tmHeight;
        narrowed.lfWidth = std::max<LONG>(1, metrics.tmAveCharWidth - 1);
        forms_[1] = Forms().Get(lower);
        forms_[2] = Forms().Get(narrowed);
    }

    // The index of the first form that holds the texts within width; the
    // narrowest that can be made when none does.
    std::size_t Fitting(HDC dc, const std::vector<std::string>& texts, int width) const
    {
        std::size_t last = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            if (!forms_[i]) continue;
            last = i;
            if (WidestText(dc, forms_[i], texts) <= width) return i;
        }
        return last;
    }
    HFONT At(std::size_t index) const { return forms_[index]; }

  private:
    std::array<HFONT, kCount> forms_;
};

} // namespace

HFONT FittingFont(HDC dc, HFONT font, const std::vector<std::string>& texts, int width)
{
    if (!dc || !font || texts.empty() || GetObjectType(font) != OBJ_FONT) return font;
    if (WidestText(dc, font, texts) <= width) return font;
    const FontForms forms(dc, font);
    return forms.At(forms.Fitting(dc, texts, width));
}

HFONT FittingRowFont(HDC dc, HFONT font, const std::vector<RowText>& row, int end, int gap)
{
    if (!dc || !font || row.empty() || GetObjectType(font) != OBJ_FONT) return font;
    const FontForms forms(dc, font);
    std::size_t narrowest = 0;
    for (const RowText& member : row) {
        int stop = end;
        for (const RowText& other : row)
            if (other.x > member.x) stop = std::min(stop, other.x - gap);
        narrowest = std::max(narrowest, forms.Fitting(dc, {member.text}, stop - member.x));
    }
    return forms.At(narrowest);
}
