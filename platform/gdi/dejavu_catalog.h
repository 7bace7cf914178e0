#pragma once
// The DejaVu font files of the machine, found through fontconfig as desktop
// programs find their fonts (wherever the distribution or the user put
// them), and picked by exact family, width, weight and slant so that a
// logical font draws the same on every machine that has the faces. Used by
// font_faces.cpp; callers hold FontLock() or use a catalog of their own.

#include <filesystem>
#include <string>
#include <vector>

struct DejaVuFace {
    std::vector<std::string> families; // "DejaVu Sans", "DejaVu Sans Condensed", ...
    int weight = 0;                    // fontconfig's scale: 80 regular, 200 bold
    int slant = 0;                     // 0 upright, 100 italic, 110 oblique
    int width = 0;                     // 100 normal, 87 condensed
    std::string file;
};

class DejaVuCatalog {
  public:
    // The faces fontconfig's configuration of this user lists, read once per
    // process.
    static const DejaVuCatalog& System();
    // The faces of one folder only (a configuration of its own), for tests.
    static DejaVuCatalog OfFolder(const std::filesystem::path& folder);

    // The file of the face of family (the base family, "DejaVu Sans"), in
    // condensed or normal width, bold or regular, italic (or oblique) or
    // upright; empty when there is none.
    std::string Find(const std::string& family, bool condensed, bool bold, bool italic) const;

    const std::vector<DejaVuFace>& Faces() const { return faces_; }

  private:
    std::vector<DejaVuFace> faces_;
};
