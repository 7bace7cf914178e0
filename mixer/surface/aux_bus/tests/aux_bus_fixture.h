#pragma once
// What the aux bus panel's tests share: the surface with the real panel on
// the recording fake, and the engine's routing of the buses, the record
// selection and the hardware scripted into the fake.

#include "mixer/surface/aux_bus/aux_bus_panel.h"

#include "mixer/surface/tests/surface_fixture.h"

#include <string>
#include <vector>

namespace surface_tests {

class AuxBusTest : public SurfaceTest {
  public:
    void SetUp() override;

    // The panel on a surface of the typical mixer, every bus sent and
    // returned nowhere, nothing recorded, no front unit nor multi-out card.
    void StartPanel();
    CAuxBusPanel* Panel() const;

    void SendNowhere(int bus);
    void SendToEffect(int bus, int effect);
    void SendToOutputs(int bus, bool digital, int first);
    void ReturnNowhere(int bus);
    void ReturnFromInputs(int bus, bool digital, int first);
    // RecordSelectMode `mode` with the pair values (a, b).
    void Record(int mode, int a, int b = 0);
    void SetHardware(bool frontUnit, bool multiOut);

    // The engine's change of a bus side (0 send, 1 return) told to the view.
    void Announce(int bus, int side);
    // A click on a send or return button, the menu that opens choosing `command`.
    void Choose(bool send, int bus, UINT command);

    std::string SendText(int bus) const;
    std::string ReturnText(int bus) const;
    // The calls logged since the last take that change the engine.
    std::vector<std::string> Changes();
};

std::vector<std::string> Keys(std::initializer_list<int> values);

} // namespace surface_tests
