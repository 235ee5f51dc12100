#pragma once
// Switches the desktop's Japanese input on for a free-text field and off
// after it, where fcitx5 or IBus runs: SDL's text input alone only lets the
// input method in, and both start with their conversion off. Spoken to over
// D-Bus; without either (or without a bus) nothing happens. Never throws,
// and every call waits a fraction of a second at most.
#include <memory>
#include <string>

namespace mabu::desktop {

// Where the input methods are found; the backend takes them from the
// process environment, tests point them at buses of their own.
struct DesktopBusPlaces {
    std::string sessionBus;  // $DBUS_SESSION_BUS_ADDRESS; "" for none
    std::string ibusBus;     // $IBUS_ADDRESS, else from IBus's address file
    static DesktopBusPlaces fromEnvironment();
};

class DesktopInputMethod {
public:
    explicit DesktopInputMethod(DesktopBusPlaces places = DesktopBusPlaces::fromEnvironment());
    ~DesktopInputMethod();
    DesktopInputMethod(const DesktopInputMethod&) = delete;
    DesktopInputMethod& operator=(const DesktopInputMethod&) = delete;

    // Call after SDL's text input is started, and after it is stopped.
    void setActive(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The file IBus writes its bus address into for a display:
// $XDG_CONFIG_HOME/ibus/bus/MACHINEID-HOST-NUMBER (host "unix" for a local
// display, the number without the screen). Exposed for tests.
std::string ibusAddressFile(const std::string& configHome, const std::string& machineId,
                            const std::string& display);
// The address in such a file's text ("IBUS_ADDRESS=..."), "" when none.
std::string ibusAddressFromFile(const std::string& text);

}  // namespace mabu::desktop
