#include "screens.h"
#include "title_lettering.h"

namespace numerix {

void splash(System& system) {
    Canvas& screen = system.screen();
    screen.select_graphics_mode();

    // Shadow first, so the face wins wherever the two passes cross.
    screen.set_colour(Colour::dark_grey);
    screen.plot({215, 228});
    title_lettering(screen);

    screen.set_colour(Colour::red);
    screen.plot({218, 222});
    title_lettering(screen);

    screen.set_colour(Colour::light_grey);
}

}  // namespace numerix
