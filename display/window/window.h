#pragma once
// The display's SDL2 window: the page scaled by a whole factor with nearest-pixel sampling and
// black borders, the pointer overlay, the person's mouse and keys (by their place on the
// keyboard, through the display's emulated keyboard), full screen on Alt+Enter, a screenshot on
// F12, and the speaker as a square wave.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "display/server.h"

namespace numerix {

class Window {
  public:
    // `scale` defaults to the largest whole factor that fits the desktop, and is cut down to it
    // (saying so) when larger. F12 saves its pictures in `shot_folder`. Empty with the reason
    // when no window can be opened.
    static std::unique_ptr<Window> open(std::optional<int> scale, std::filesystem::path shot_folder,
                                        std::string& reason);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the person's input to the server; false once the window has been closed.
    bool handle_events(DisplayServer& server);
    // Presents the page and the pointer when either changed since the last time, or the window
    // was exposed or resized.
    void present(const DisplayServer& server);
    // Readable when the desktop has news for the window; -1 when it cannot be waited on, and
    // next_turn() then asks for a look every frame.
    int wake_fd() const;
    // When handle_events() has work at the latest, the display waiting meanwhile on wake_fd():
    // now when events are already in, else when the title is due back after a notice or the
    // speaker due to close.
    std::optional<Clock::time_point> next_turn();
    void play_tone(int frequency_hz, double duration_ticks);

    struct Parts;

  private:
    explicit Window(std::unique_ptr<Parts> parts);
    void show_notice(const std::string& notice);
    void fit_page();
    void save_screenshot(const DisplayServer& server);
    std::unique_ptr<Parts> parts_;
};

}  // namespace numerix
