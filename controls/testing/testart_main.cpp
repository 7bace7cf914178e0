// Writes the test module's bitmaps at build time (test_art.h has the
// pictures): controls_testart <folder>.
#include "controls/testing/control_art.h"
#include "controls/testing/test_art.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Replaces any file at path with the bytes; out.good() turns false when the file cannot be opened
// or the write fails, so false means the file is not usable.
bool Write(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 for a failed write or a thrown exception, 0 when
    // every picture was written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: controls_testart <folder>\n");
        return 2;
    }
    using namespace controls_test;
    const std::string folder = argv[1];
    try {
        // The && chain stops at the first failed write, so the rest of this group is not written.
        bool ok = Write(folder + "/skin.bmp", BmpFileOf(SkinPicture(), SkinPalette())) &&
                  Write(folder + "/mask.bmp", BmpFileOf(MaskPicture(), MaskPalette())) &&
                  Write(folder + "/background.bmp", BmpFileOf(BackgroundPicture(), SkinPalette())) &&
                  Write(folder + "/frames.bmp", BmpFileOf(FramesPicture(), SkinPalette()));
        // The skin is built once, then written whole and cut into the smaller pictures below,
        // which all share the control palette.
        const IndexedPicture skin = ControlSkin();
        const std::vector<RGBQUAD> palette = ControlPalette();
        const struct {
            const char* name;
            IndexedPicture picture;
        } control[] = {
            {"control_skin.bmp", skin},
            {"knob_mask.bmp", KnobMask()},
            {"button_mask.bmp", ButtonMask()},
            {"fader_track.bmp", Cut(skin, kFaderTrack)},
            {"fader_thumb.bmp", Cut(skin, kFaderThumb)},
            {"knob_frames.bmp", Cut(skin, kKnobFrames)},
            {"panel.bmp", Cut(skin, kPanel)},
            {"button_normal.bmp", Cut(skin, kButtonNormal)},
            {"button_pressed.bmp", Cut(skin, kButtonPressed)},
            {"button_disabled.bmp", Cut(skin, kButtonDisabled)},
            {"popup_track.bmp", Cut(skin, kPopupTrackAcross)},
            {"popup_thumb.bmp", Cut(skin, kPopupThumbAcross)},
            {"spin_up.bmp", SpinButtonPicture(true, false)},
            {"spin_up_pressed.bmp", SpinButtonPicture(true, true)},
            {"spin_down.bmp", SpinButtonPicture(false, false)},
            {"spin_down_pressed.bmp", SpinButtonPicture(false, true)},
            {"silence.bmp", SilencePicture(false)},
            {"silence_dragging.bmp", SilencePicture(true)},
        };
        // Once ok is false, && skips the write, so nothing more is written after the first
        // failure.
        for (const auto& c : control)
            ok = ok && Write(folder + "/" + c.name, BmpFileOf(c.picture, palette));
        // One message covers any failed write, naming only the folder.
        if (!ok) {
            std::fprintf(stderr, "controls_testart: cannot write into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "controls_testart: %s\n", e.what());
        return 1;
    }
    return 0;
}
