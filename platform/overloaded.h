#pragma once
// Handles each kind of a message with its own case: std::visit(Overloaded{...}, message).

namespace numerix {

template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace numerix
