#include "program.h"

#include <exception>
#include <iostream>
#include <string>

#include "display_client.h"

namespace numerix {

int program_main(std::string_view program_name, const std::function<void(System&)>& body) {
    std::string reason;
    const auto display = DisplayClient::connect(program_name, reason);
    if (!display) {
        std::cerr << program_name << ": " << reason << "\n";
        return 1;
    }
    try {
        System system{*display};
        body(system);
    } catch (const ProgramEnd&) {
        return 0;
    } catch (const ProgramFailure&) {
        return 1;  // System::fail has made the report
    } catch (const std::exception& error) {
        std::cerr << program_name << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace numerix
