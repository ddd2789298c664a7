#include "window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string_view>
#include <utility>

#include "display/key_places.h"
#include "gfx/cp850.h"
#include "gfx/frame.h"
#include "gfx/png_file.h"

namespace numerix {

namespace {

constexpr int audio_rate = 44100;
constexpr const char* window_title = "NUMERIX";
// How long the window title tells of a screenshot just saved.
constexpr auto notice_time = std::chrono::seconds{2};
// How long the speaker stays open after a tone ends.
constexpr auto speaker_linger = std::chrono::seconds{1};
// How often a window whose desktop cannot be waited on is looked at.
constexpr auto frame_interval = std::chrono::microseconds{16'667};

// The descriptor of the window's connection to its desktop, or -1 (defined last in this file).
int desktop_connection([[maybe_unused]] SDL_Window* window);

// "numerix-20261222-173005.png": screenshots sort by the time they were taken.
std::string screenshot_name() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "numerix-%Y%m%d-%H%M%S.png", &local);
    return name;
}

// SDL's scan codes are the keys' USB usages.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_KP_ENTER == 0x58 && SDL_SCANCODE_UP == 0x52);

std::optional<PcKey> pc_key(SDL_Scancode scancode) {
    const KeyPlace* place = key_at_usage(static_cast<std::uint16_t>(scancode));
    return place ? std::optional{place->pc} : std::nullopt;
}

// The character a key press typed. SDL reports it as a text event queued right behind the key
// down (text input is on from the start on desktops), and none for a key that types nothing
// (Escape, Enter, the arrows, a Ctrl chord): that event is taken here, so each key press goes
// out at once, carrying its character or 0. Text that no key down just queued (an input
// method's composition) is left to the event loop, which drops it.
char32_t typed_character() {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT) {
        return 0;
    }
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    const std::string_view text{next.text.text};
    std::size_t at = 0;
    return text.empty() ? 0 : next_utf8(text, at).value_or(0);
}

// Only the modifier keys are taken from the host: its lock states are not the display's, and
// its lock keys are not in the table of keys.
HeldModifiers held_modifiers(Uint16 mod) {
    return {.left_shift = (mod & KMOD_LSHIFT) != 0,
            .right_shift = (mod & KMOD_RSHIFT) != 0,
            .ctrl = (mod & KMOD_CTRL) != 0,
            .alt = (mod & KMOD_ALT) != 0};
}

// The speaker: a square wave of the last tone asked for, for its duration. SDL's audio thread
// wakes at every buffer, sounding or silent, so the device is open only while a tone sounds and
// for `speaker_linger` after, for the next tone of a burst.
struct Speaker {
    SDL_AudioDeviceID device = 0;
    bool silent = false;  // no sound device could be opened
    std::optional<Clock::time_point> close_at;
    double frequency_hz = 0;
    double phase = 0;  // 0..1 within one period
    long samples_left = 0;

    static void fill(void* self, Uint8* stream, int bytes) {
        auto& speaker = *static_cast<Speaker*>(self);
        auto* samples = reinterpret_cast<Sint16*>(stream);
        const int count = bytes / static_cast<int>(sizeof(Sint16));
        for (int i = 0; i < count; ++i) {
            if (speaker.samples_left <= 0 || speaker.frequency_hz <= 0) {
                samples[i] = 0;
                continue;
            }
            samples[i] = speaker.phase < 0.5 ? Sint16{4000} : Sint16{-4000};
            speaker.phase += speaker.frequency_hz / audio_rate;
            speaker.phase -= static_cast<int>(speaker.phase);
            --speaker.samples_left;
        }
    }
};

}  // namespace

struct Window::Parts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Speaker speaker;
    Frame frame;  // what was presented last
    std::optional<std::uint32_t> presented_generation;
    PointerReport presented_pointer;
    bool cursor_shown = true;
    std::optional<Clock::time_point> title_reset_at;
    std::filesystem::path shot_folder;
    int desktop_fd = -1;

    ~Parts() {
        if (speaker.device) {
            SDL_CloseAudioDevice(speaker.device);
        }
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

namespace {

// SDL's back ends (ALSA, PulseAudio, Wayland) write their own complaints on standard error while
// they look for a screen or a sound device; the display says what matters in its own words.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            ::close(nowhere);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

// The scale asked for, or the largest whole one that fits the desktop when none was asked for
// or the one asked for does not fit (which is then said in one line).
int whole_scale(std::optional<int> asked) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return asked.value_or(1);
    }
    const int fits = std::max(1, std::min(usable.w / page_width, usable.h / page_height));
    if (asked && *asked > fits) {
        std::cerr << "numerix-display: --scale " << *asked << " does not fit the desktop ("
                  << usable.w << "x" << usable.h << "), using " << fits << "\n";
    }
    return std::min(asked.value_or(fits), fits);
}

// Opens the sound device, playing what Speaker::fill gives; false when there is none.
bool open_device(Speaker& speaker) {
    const QuietStandardError quiet;
    SDL_AudioSpec wanted{};
    wanted.freq = audio_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &Speaker::fill;
    wanted.userdata = &speaker;
    speaker.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (speaker.device) {
        SDL_PauseAudioDevice(speaker.device, 0);
    }
    return speaker.device != 0;
}

void close_device(Speaker& speaker) {
    SDL_CloseAudioDevice(speaker.device);
    speaker.device = 0;
    speaker.close_at.reset();
}

// No sound is no reason to refuse the screen: the tones are still logged.
void open_speaker(Speaker& speaker) {
    bool started = false;
    {
        const QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!started || !open_device(speaker)) {
        std::cerr << "numerix-display: no sound device (" << SDL_GetError()
                  << "), the tones are silent\n";
        speaker.silent = true;
        return;
    }
    speaker.close_at = Clock::now() + speaker_linger;
}

}  // namespace

std::unique_ptr<Window> Window::open(std::optional<int> scale, std::filesystem::path shot_folder,
                                     std::string& reason) {
    {
        const QuietStandardError quiet;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            reason = SDL_GetError();
            return nullptr;
        }
    }
    auto parts = std::make_unique<Parts>();
    parts->shot_folder = std::move(shot_folder);
    // With no screen to show on, SDL falls back to drivers that draw nowhere; nobody would see
    // that window. Only someone who asks for such a driver by name gets it.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        reason = "there is no screen to show a window on (no X11 or Wayland display)";
        return nullptr;
    }
    const int whole = whole_scale(scale);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    parts->window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     page_width * whole, page_height * whole, SDL_WINDOW_RESIZABLE);
    if (parts->window) {
        parts->renderer = SDL_CreateRenderer(parts->window, -1, 0);
    }
    if (parts->renderer) {
        // Smaller than one pixel per page pixel, the page would lose rows and columns. Set once
        // the renderer is made: making it may make the window anew, without its limits.
        SDL_SetWindowMinimumSize(parts->window, page_width, page_height);
        SDL_RenderSetLogicalSize(parts->renderer, page_width, page_height);
        parts->texture = SDL_CreateTexture(parts->renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, page_width, page_height);
    }
    if (!parts->texture) {
        reason = SDL_GetError();
        return nullptr;
    }
    open_speaker(parts->speaker);
    parts->desktop_fd = desktop_connection(parts->window);
    auto window = std::unique_ptr<Window>{new Window{std::move(parts)}};
    window->fit_page();
    return window;
}

Window::Window(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Window::~Window() = default;

void Window::show_notice(const std::string& notice) {
    const std::string title = std::string{window_title} + " - " + notice;
    SDL_SetWindowTitle(parts_->window, title.c_str());
    parts_->title_reset_at = Clock::now() + notice_time;
}

// F12: the page as it is now, named in full in the title, where the person will look for it.
void Window::save_screenshot(const DisplayServer& server) {
    const std::filesystem::path file = parts_->shot_folder / screenshot_name();
    const Status saved = write_shot(file, server.page(), std::nullopt);
    show_notice(saved.ok() ? file.string() + " enregistré" : saved.error().describe());
}

void Window::fit_page() {
    // Whole factors keep every page pixel the same size; a window smaller than the page (a
    // window manager may ignore the minimum size) shows it scaled down rather than cut off.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(parts_->renderer, &width, &height);
    const bool whole = width >= page_width && height >= page_height;
    SDL_RenderSetIntegerScale(parts_->renderer, whole ? SDL_TRUE : SDL_FALSE);
}

bool Window::take_input(DisplayServer& server) {
    see_to_timed_work(Clock::now());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!take_event(event, server)) {
            return false;
        }
    }
    return true;
}

void Window::see_to_timed_work(Clock::time_point now) {
    if (parts_->title_reset_at && now >= *parts_->title_reset_at) {
        SDL_SetWindowTitle(parts_->window, window_title);
        parts_->title_reset_at.reset();
    }
    if (parts_->speaker.close_at && now >= *parts_->speaker.close_at) {
        close_device(parts_->speaker);
    }
}

bool Window::take_event(const SDL_Event& event, DisplayServer& server) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                fit_page();
            }
            parts_->presented_generation.reset();  // exposed, resized: draw again
            break;
        case SDL_MOUSEMOTION:
            take_pointer_motion(event, server);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::uint16_t button = event.button.button == SDL_BUTTON_LEFT ? mouse_button::left
                                         : event.button.button == SDL_BUTTON_RIGHT
                                             ? mouse_button::right
                                             : 0;
            if (button) {
                server.move_pointer({event.button.x, event.button.y});
                server.change_button(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        }
        case SDL_KEYDOWN:
            take_key(event, server);
            break;
        default:
            break;
    }
    return true;
}

void Window::take_pointer_motion(const SDL_Event& event, DisplayServer& server) {
    // Event positions are already in page pixels (the renderer's logical size).
    const Point at{event.motion.x, event.motion.y};
    const bool over_page = on_page(at);
    if (over_page == parts_->cursor_shown) {
        SDL_ShowCursor(over_page ? SDL_DISABLE : SDL_ENABLE);
        parts_->cursor_shown = !over_page;
    }
    server.move_pointer(at);
}

void Window::take_key(const SDL_Event& event, DisplayServer& server) {
    if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
        if (!event.key.repeat) {
            save_screenshot(server);
        }
    } else if ((event.key.keysym.mod & KMOD_ALT) &&
               (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
        if (!event.key.repeat) {
            const bool full = SDL_GetWindowFlags(parts_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(parts_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (auto key = pc_key(event.key.keysym.scancode)) {
        // Held keys repeat, as the keyboard's typematic does.
        key->character = typed_character();
        server.press_pc_key(*key, held_modifiers(event.key.keysym.mod));
    }
}

int Window::wake_fd() const {
    return parts_->desktop_fd;
}

std::optional<Clock::time_point> Window::next_turn() {
    if (parts_->desktop_fd < 0) {
        return Clock::now() + frame_interval;
    }
    // What SDL has already read from the connection (presenting reads it too) no longer makes
    // the connection readable: it is handled at once.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return Clock::now();
    }
    const auto& title = parts_->title_reset_at;
    const auto& speaker = parts_->speaker.close_at;
    if (title && speaker) {
        return std::min(*title, *speaker);
    }
    return title ? title : speaker;
}

void Window::show(const DisplayServer& server) {
    const PageMemory& page = server.page();
    const std::uint32_t generation = page.generation.load(std::memory_order_acquire);
    const PointerReport pointer = server.pointer();
    const bool pointer_changed =
        pointer.visible() != parts_->presented_pointer.visible() ||
        (pointer.visible() && pointer.position != parts_->presented_pointer.position);
    if (parts_->presented_generation == generation && !pointer_changed) {
        return;
    }
    parts_->presented_generation = generation;
    parts_->presented_pointer = pointer;

    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(parts_->texture, nullptr, &locked, &pitch) != 0) {
        return;
    }
    std::array<Uint32, colour_count> argb{};
    for (int i = 0; i < colour_count; ++i) {
        argb[static_cast<std::size_t>(i)] =
            0xFF000000u | Uint32{palette[i].r} << 16 | Uint32{palette[i].g} << 8 | palette[i].b;
    }
    compose_frame(parts_->frame, page, pointer.shown_at());
    for (int y = 0; y < page_height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(locked) + y * pitch);
        for (int x = 0; x < page_width; ++x) {
            row[x] = argb[parts_->frame.at({x, y})];
        }
    }
    SDL_UnlockTexture(parts_->texture);
    SDL_SetRenderDrawColor(parts_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(parts_->renderer);
    SDL_RenderCopy(parts_->renderer, parts_->texture, nullptr, nullptr);
    SDL_RenderPresent(parts_->renderer);
}

void Window::play_tone(int frequency_hz, double duration_ticks) {
    Speaker& speaker = parts_->speaker;
    if (speaker.silent || (!speaker.device && !open_device(speaker))) {
        return;
    }
    const double seconds = std::max(0.0, duration_ticks) / clock_ticks_per_second;
    SDL_LockAudioDevice(speaker.device);
    speaker.frequency_hz = frequency_hz;
    speaker.samples_left = static_cast<long>(seconds * audio_rate);
    SDL_UnlockAudioDevice(speaker.device);
    speaker.close_at =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>{seconds}) +
        speaker_linger;
}

}  // namespace numerix

// Last: the X11 headers that SDL_syswm.h brings define macros (Status, KeyPress) that would
// clash with the code above.
#include <SDL_syswm.h>

namespace numerix {
namespace {

// SDL takes in everything the X server has sent whenever it looks for events, so once
// take_input() has found none, the connection is readable again only when there is news.
int desktop_connection([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

}  // namespace
}  // namespace numerix
