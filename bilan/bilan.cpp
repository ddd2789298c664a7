/*
 * Parses the options, then takes one path from the scores to figures to a drawing, shared by the
 * PNG and the display. A failed read travels back as the Result's error, so nothing is drawn from
 * it. run_bilan brackets its wait with showing and hiding the pointer.
 */
#include "bilan.h"

#include <memory>

#include "command_line/command_line.h"
#include "gfx/frame.h"
#include "screen.h"
#include "toolkit/mouse.h"

namespace numerix {

std::variant<BilanOptions, std::string> bilan_options(std::span<const std::string> arguments) {
    BilanOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--text") {
            options.text = true;
        } else if (argument == "--png") {
            // The end test comes first, so the look at the next argument stays inside the span.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                return "--png needs the name of the file to write";
            }
            // Stepping i here consumes the name: "--png --text" writes a file called "--text".
            options.png = arguments[++i];
        } else {
            return is_option(argument) ? "unknown option " + argument
                                       : "takes no arguments, not " + argument;
        }
    }
    if (options.text && options.png) {
        return "--text and --png cannot go together";
    }
    return options;
}

Result<Figures> read_figures(const DataSet& data) {
    NUMERIX_TRY_ASSIGN(const ScoreLines lines, read_scores(data));
    return figures_of(lines);
}

void draw_bilan_page(PageMemory& page, const Figures& figures) {
    Canvas canvas{page};
    draw_bilan(canvas, figures);
}

Status write_bilan_png(const std::filesystem::path& file, const Figures& figures) {
    const auto page = std::make_unique<PageMemory>();
    draw_bilan_page(*page, figures);
    return write_shot(file, *page, std::nullopt);
}

void run_bilan(System& system, const DataSet& data) {
    // A file that cannot be read is reported on a screen of its own, not over the one before.
    system.screen().select_graphics_mode();
    draw_bilan(system.screen(), system.check(read_figures(data)));
    show_pointer(system);
    // A key leaves at once; a click leaves only when the buttons are up again.
    if (!wait_for_click_or_key(system.device()).key) {
        wait_for_buttons_up(system.device());
    }
    hide_pointer(system);
    system.end();
}

}  // namespace numerix
