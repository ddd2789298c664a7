/*
 * Formats each tone as it arrives and joins the kept lines on request.
 */
#include "tone_log.h"

#include <sstream>

#include "ipc/protocol.h"

namespace numerix {

void ToneLog::add(int frequency_hz, double duration_ticks) {
    std::ostringstream line;
    line << frequency_hz << " Hz " << duration_ticks << " ticks";
    lines_.push_back(line.str());
    if (lines_.size() > length) {
        lines_.pop_front();
    }
}

std::string ToneLog::text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line + "\n";
    }
    // Too long for one answer: the latest tones matter most.
    if (text.size() > max_message_text) {
        // Cuts through the first newline at or after the excess, so the answer starts on a whole
        // line.
        text.erase(0, text.find('\n', text.size() - max_message_text) + 1);
    }
    return text;
}

}  // namespace numerix
