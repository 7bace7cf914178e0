// Every text the mixer's Parts name by id is in the library, each as its
// users need it: the bound wordings exactly, the format texts with exactly
// the placeholders their callers pass, the tool tips within the buffers
// they are copied into, and the short labels within the boxes they are
// drawn in.

#include "controls/skin_layout.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/mixtext/tests/mixtext_module.h"
#include "platform/gdi/gdi.h"

#include <regex>
#include <vector>

namespace {

// Consecutive ids first..last.
std::vector<UINT> Ids(std::initializer_list<std::pair<UINT, UINT>> ranges)
{
    std::vector<UINT> out;
    for (auto [first, last] : ranges)
        for (UINT id = first; id <= last; ++id)
            out.push_back(id);
    return out;
}

// The ids each Part names, by the Part's own numbers.
const std::vector<UINT> kTextIds = Ids({
    // Skin layout and UI utilities: source, channel and effect names.
    {11254, 11257},
    {11433, 11434},
    {11224, 11225},
    {11244, 11253},
    {11293, 11296},
    {11369, 11370},
    {11396, 11396},
    {11231, 11232},
    {11297, 11297},
    {11237, 11237},
    {11380, 11381},
    {11301, 11302},
    {11397, 11400},
    // Start-up, document, snapshots, main frame.
    {2018, 2018},
    {4113, 4113},
    {4142, 4143},
    {4145, 4148},
    {4150, 4153},
    {4261, 4262},
    {4264, 4265},
    {11395, 11395},
    {57344, 57344},
    {57605, 57605},
    {4106, 4106},
    {3075, 3075},
    {11467, 11467},
    {128, 128},
    // Command button panel, main view.
    {3021, 3023},
    {3035, 3044},
    {4014, 4015},
    {4127, 4129},
    {4256, 4258},
    {11442, 11448},
    {11461, 11461},
    // Channel strip and its commands.
    {4013, 4013},
    {4108, 4112},
    {61204, 61204},
    {11281, 11281},
    {11218, 11221},
    {11404, 11405},
    {11438, 11441},
    {11258, 11261},
    {11403, 11403},
    {11230, 11230},
    {11450, 11451},
    {3117, 3117},
    {11303, 11303},
    {11300, 11300},
    {11420, 11420},
    {11422, 11425},
    {11464, 11464},
    {11468, 11470},
    {11227, 11227},
    {4267, 4268},
    {11432, 11432},
    {11452, 11452},
    {11330, 11331},
    {3101, 3116},
    {4200, 4210},
    {11453, 11460},
    {4123, 4126},
    {4255, 4255},
    {4016, 4016},
    // Stereo mix, record panel.
    {11427, 11428},
    {11466, 11466},
    {4260, 4260},
    {4266, 4266},
    {11292, 11292},
    {4250, 4254},
    {4274, 4275},
    {3001, 3001},
    {3003, 3003},
    {3013, 3014},
    {4263, 4263},
    // Insert popup and panels, aux buses, effects list, internal sources.
    {11306, 11306},
    {4107, 4107},
    {4114, 4115},
    {11214, 11215},
    {11270, 11270},
    {11321, 11321},
    {11212, 11213},
    {11299, 11299},
    {3108, 3108},
    {11307, 11310},
    {11316, 11319},
    {11282, 11284},
    {11286, 11286},
    {11289, 11291},
    {11382, 11382},
    {11240, 11243},
    {11236, 11236},
    {11238, 11239},
    {11414, 11414},
    {11417, 11418},
    {11449, 11449},
    {11462, 11462},
    {11465, 11465},
    {4116, 4122},
    {3100, 3100},
    {3119, 3119},
    {4149, 4149},
    {4000, 4005},
    {4008, 4010},
    {4105, 4105},
    {4269, 4273},
    {11435, 11437},
    // Effect editors.
    {11371, 11371},
    {11409, 11409},
    {11332, 11337},
    {11339, 11347},
    {11349, 11352},
    {11356, 11357},
    {11360, 11368},
    {11374, 11379},
    {11383, 11384},
    {11430, 11431},
    {3200, 3202},
});

TEST_F(MixtextTest, EveryTextThePartsNameIsThereAndNotEmpty)
{
    EXPECT_GT(kTextIds.size(), 300u);
    for (UINT id : kTextIds) {
        bool present = false;
        const std::string text = Text(id, &present);
        EXPECT_TRUE(present) << id;
        EXPECT_FALSE(text.empty()) << id;
    }
}

TEST_F(MixtextTest, BoundTextsStandExactly)
{
    EXPECT_EQ(Text(4143), "Zarn Mixer Path");
    // A window class name: one word of letters.
    EXPECT_TRUE(std::regex_match(Text(11395), std::regex("[A-Za-z][A-Za-z0-9_]{2,63}"))) << Text(11395);
    EXPECT_TRUE(std::regex_match(Text(57605), std::regex(R"([^|]+\|\*\.mxs\|\|)"))) << Text(57605);
    EXPECT_TRUE(std::regex_match(Text(4106), std::regex(R"([^|]+\|\*\.FXS\|\|)"))) << Text(4106);
    // The document string: seven fields, the filter extension ".mxs".
    const std::string doc = Text(128);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = doc.find('\n', start)) != std::string::npos; start = end + 1)
        fields.push_back(doc.substr(start, end - start));
    fields.push_back(doc.substr(start));
    ASSERT_EQ(fields.size(), 7u) << doc;
    EXPECT_EQ(fields[4], ".mxs");
}

// The conversions of a format text, in order ("%s%d" -> "sd").
std::string Conversions(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] != '%') out.push_back(text[i + 1]);
            ++i;
        }
    return out;
}

TEST_F(MixtextTest, FormatTextsTakeExactlyTheArgumentsTheirCallersPass)
{
    struct Format {
        UINT id;
        const char* conversions;
    } const formats[] = {
        {2018, "ss"}, // Windows folder, system folder
        {4151, "ss"}, // why the bank manager cannot start, the registration's command
        {4153, "ss"}, // the snapshot file, why it cannot be opened
        {4013, "sd"}, // strip type name, physical input
        {4107, "sd"}, // the same for the insert popup
        {4124, "sd"}, // MIDI device letter, channel
        {4016, "dd"}, // wave channel pair
        {4257, "dd"}, // host channel pair
        {4000, "dd"}, // wave channel pair
        {4001, "d"},  // user source pair
        {4010, "d"},  // MIDI channel
        {4269, "dd"}, // wave channel pair
        {4273, "d"},  // MIDI channel
    };
    for (const Format& f : formats)
        EXPECT_EQ(Conversions(Text(f.id)), f.conversions) << f.id << ": " << Text(f.id);
    // Texts the code shows or joins as they are carry no conversion at all.
    for (UINT id : kTextIds) {
        bool isFormat = false;
        for (const Format& f : formats)
            isFormat = isFormat || f.id == id;
        if (!isFormat) {
            EXPECT_EQ(Conversions(Text(id)), "") << id << ": " << Text(id);
        }
    }
    // The items the tool tips join lose their last character: the separator.
    EXPECT_EQ(Text(4124).back(), ',');
    EXPECT_EQ(Text(4016).back(), ',');
}

TEST_F(MixtextTest, ToolTipsFitTheBuffersTheyAreCopiedInto)
{
    // The command panel, the stereo mix and the record panel copy into the
    // notification's 80 characters; the strips into 260.
    for (UINT id : Ids({{3021, 3023}, {3035, 3044}, {4250, 4254}, {3013, 3013}}))
        EXPECT_LE(Text(id).size(), 79u) << id;
    EXPECT_LE((Text(3014) + Text(4263) + Text(4256)).size(), 79u);
    for (UINT id : Ids({{4200, 4210}, {11453, 11460}, {4123, 4126}, {4255, 4255}}))
        EXPECT_LE(Text(id).size(), 259u) << id;
}

// The width of a text in a font of the mixer's font table.
int Width(const std::string& text, int font)
{
    const FontRow& row = kFontTable[font];
    HDC dc = CreateCompatibleDC(nullptr);
    const WString face = Utf8ToWide(row.face);
    HFONT handle = CreateFontW(row.height, row.width, 0, 0, row.weight, 0, row.underline, 0, 0, 0, 0, 0,
                               row.pitchAndFamily, face.c_str());
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), -1, &size);
    SelectObject(dc, old);
    DeleteObject(handle);
    DeleteDC(dc);
    return size.cx;
}

TEST_F(MixtextTest, LabelsFitTheBoxesTheyAreDrawnIn)
{
    using namespace record_layout;
    // The record panel's title, level label and lamp.
    for (UINT id : {4274, 4275, 3003})
        EXPECT_LE(Width(Text(id), FontArial12), kTitle.width) << id << ": " << Text(id);
    EXPECT_LE(Width(Text(3001), FontSmall10), kLamp.width) << Text(3001);
    // The aux buses' return keys and their numbers.
    for (UINT id : {11230, 11236, 11238, 11239, 11414, 11417})
        EXPECT_LE(Width(Text(id), FontArial12), aux_layout::kReturnButton.width) << id << ": " << Text(id);
    for (UINT id : Ids({{11240, 11243}}))
        EXPECT_LE(Width(Text(id), FontArial12), 10) << id;
    // The strips' record indicator.
    EXPECT_LE(Width(Text(11452), FontArial12), strip_layout::kRecordIndicator.width);
    // The strips' name buttons: the input's name behind one, two or three
    // blanks, centred; the last glyph's side bearing may pass the edge.
    struct Name {
        UINT first, last;
        const char* blanks;
    } const names[] = {{11218, 11221, "   "},
                       {11404, 11405, "   "},
                       {11224, 11224, "  "},
                       {11225, 11225, "   "},
                       {11244, 11253, " "}};
    for (const Name& n : names)
        for (UINT id = n.first; id <= n.last; ++id)
            EXPECT_LE(Width(n.blanks + Text(id), FontArial12), strip_layout::kNameButton.width + 2)
                << id << ": " << Text(id);
}

TEST_F(MixtextTest, NamesFitThePanelsThatShowThem)
{
    // (A glyph's right side bearing may pass an edge: two pixels of slack.)
    // The aux panel's send buttons: an effect's name (effects 0-7) or an
    // output pair.
    for (UINT id : {11231, 11232, 11297, 11237, 11380, 11302, 11301, 11381, 11230, 11449, 11418, 11462, 11465,
                    11422, 11469, 11423})
        EXPECT_LE(Width(Text(id), FontArial12), aux_layout::kSendButton.width + 2) << id << ": " << Text(id);
    // The stereo mix's routing button.
    for (UINT id : {11230, 11427, 11428, 11466, 11227, 4260, 4266})
        EXPECT_LE(Width(Text(id), FontArial12), stereo_layout::kRoutingButton.width + 2)
            << id << ": " << Text(id);
    // An insert panel's title, with the widest input suffix of a mono popup:
    // effects with a knob from x 20, the others and the equalisers across
    // the panel.
    const std::string suffix =
        "[" +
        (Width(Text(11212), FontArial14Bold) > Width(Text(11213), FontArial14Bold) ? Text(11212)
                                                                                   : Text(11213)) +
        "]";
    for (UINT id : {11231, 11232, 11297, 11237, 11300})
        EXPECT_LE(Width(Text(id) + suffix, FontArial14Bold), insert_layout::kWidth - 20 + 2) << id;
    for (UINT id : {11299, 11301, 3108})
        EXPECT_LE(Width(Text(id) + suffix, FontArial14Bold), insert_layout::kWidth + 2) << id;
    for (UINT id : Ids({{11307, 11310}, {11316, 11319}}))
        EXPECT_LE(Width(Text(id) + suffix, FontArial14), insert_layout::kWidth + 2) << id;
    // The insert popup's header: the strip's name and the popup's mode.
    for (UINT mode : {11214, 11215})
        for (UINT id : Ids({{11438, 11441}, {11433, 11434}, {11224, 11225}, {11244, 11253}}))
            EXPECT_LE(Width(Text(id) + "[" + Text(mode) + "]", FontArial14), insert_layout::kWidth + 2) << id;
    // The effect editors' routing labels: a strip source's name with its
    // channel.
    const std::string channel = "[" + Text(11370) + "]";
    for (UINT id : Ids({{11254, 11257}, {11293, 11296}}))
        EXPECT_LE(Width(Text(id), FontArial12), 57 + 2) << id;
    for (UINT id : Ids({{11433, 11434}, {11224, 11225}, {11244, 11253}}))
        EXPECT_LE(Width(Text(id) + channel, FontArial12), 57 + 2) << id;
}

} // namespace
