#pragma once
// The display's SDL2 window: the page scaled by a whole factor with nearest-pixel sampling and
// black borders, the pointer overlay, the person's mouse and keys (by their place on the
// keyboard, through the display's emulated keyboard), full screen on Alt+Enter, a screenshot on
// F12, and the speaker as a square wave.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "display/view.h"

union SDL_Event;

namespace numerix {

class Window final : public View {
  public:
    // `scale` defaults to the largest whole factor that fits the desktop, and is cut down to it
    // (saying so) when larger. F12 saves its pictures in `shot_folder`. Empty with the reason
    // when no window can be opened.
    static std::unique_ptr<Window> open(std::optional<int> scale, std::filesystem::path shot_folder,
                                        std::string& reason);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The desktop's events: the person's mouse and keys, Alt+Enter, F12, the window closed.
    bool take_input(DisplayServer& server) override;
    // Presents the page and the pointer when either changed since the last time, or the window
    // was exposed or resized.
    void show(const DisplayServer& server) override;
    // Readable when the desktop has news for the window; -1 when it cannot be waited on, and
    // next_turn() then asks for a look every frame.
    int wake_fd() const override;
    // Now when events are already in, else when the title is due back after a notice or the
    // speaker due to close.
    std::optional<Clock::time_point> next_turn() override;
    void play_tone(int frequency_hz, double duration_ticks) override;
    // A window has no one to tell: it closes.
    void say_goodbye() override {}

    struct Parts;

  private:
    explicit Window(std::unique_ptr<Parts> parts);
    // The notice in the title and the speaker, each closed once its time is up.
    void see_to_timed_work(Clock::time_point now);
    // False when the event closes the window.
    bool take_event(const SDL_Event& event, DisplayServer& server);
    void take_pointer_motion(const SDL_Event& motion, DisplayServer& server);
    void take_key(const SDL_Event& key, DisplayServer& server);
    void show_notice(const std::string& notice);
    void fit_page();
    void save_screenshot(const DisplayServer& server);
    std::unique_ptr<Parts> parts_;
};

}  // namespace numerix
