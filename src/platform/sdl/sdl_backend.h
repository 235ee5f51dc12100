#pragma once
// The window backend: an SDL2 window showing the display, keys from the
// desktop keyboard and input method, the real clock, the beep, the spooler.
// SDL itself stays inside the implementation.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/desktop/letterbox.h"
#include "platform/desktop/spool_printer.h"
#include "platform/services.h"

namespace mabu::sdl {

struct SdlOptions {
    desktop::ScaleChoice scale;
    desktop::SpoolOptions printer;
    std::filesystem::path icon{};  // the window icon's BMP; none when empty
#ifdef _WIN32
    // Set: prints drawn into enhanced metafiles in this folder instead of
    // going to the printer (win32::GdiPrintOptions::metafiles).
    std::optional<std::filesystem::path> printMetafiles{};
#endif
};

class SdlBackend : public KeySource, public Clock, public Beeper, public Printer,
                   public InputMethod {
public:
    // Opens the window; throws std::runtime_error when SDL cannot. The
    // backend keeps the window's picture of the display up to date.
    explicit SdlBackend(Display& display, SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // These throw QuitRequested once the window is closed or the process is
    // told to end (SIGTERM, SIGINT, SIGHUP).
    std::string readKey() override;
    void waitForInput(Milliseconds atMost) override;
    void sleep(Milliseconds duration) override;

    std::string dateText() const override;
    std::string timeText() const override;
    double secondsSinceMidnight() const override;
    Milliseconds monotonic() const override;

    void beep() override;
    PrintResult print(std::string_view jobName, std::string_view bytes) override;
    void setActive(bool on) override;
    void setSpot(int row, int column) override;
    std::string preeditText() const override;

    Services services() { return {*this, *this, *this, *this, *this}; }
    // What the window shows, for checks: 0x00RRGGBB words row by row.
    std::vector<std::uint32_t> windowPicture(int& width, int& height) const;
    int beeps() const;
    bool inputMethodActive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Shows an error in a message box where one can be shown; false if not.
bool showErrorBox(const std::string& title, const std::string& messageUtf8);

}  // namespace mabu::sdl
