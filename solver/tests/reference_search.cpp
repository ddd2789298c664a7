#include "reference_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace numerix::reference {

namespace {

using Value = std::int64_t;

// Whether a step may give r: a positive whole number no larger than `limit`.
bool allowed(Value r, Value limit) {
    return r > 0 && r <= limit;
}

// Calls `keep` with every result of one step on x and y that adds something: an allowed number
// that is neither operand.
template <typename Keep>
void for_each_result(Value x, Value y, Value limit, Keep&& keep) {
    const auto offer = [&](Value r) {
        if (allowed(r, limit) && r != x && r != y) {
            keep(r);
        }
    };
    offer(x + y);
    offer(x - y);
    offer(y - x);
    offer(x * y);
    if (x % y == 0) {
        offer(x / y);
    }
    if (y % x == 0) {
        offer(y / x);
    }
}

}  // namespace

Best best(const Puzzle& puzzle, std::int64_t limit) {
    const int n = static_cast<int>(puzzle.values.size());
    const unsigned whole = (1U << n) - 1;
    std::tuple<Value, int, bool> best_key{-1, 0, false};
    Best found;
    const auto consider = [&](unsigned mask, Value v) {
        const int steps = std::popcount(mask) - 1;
        const std::tuple<Value, int, bool> key{std::abs(v - puzzle.target), steps,
                                               v > puzzle.target};
        if (std::get<0>(best_key) < 0 || key < best_key) {
            best_key = key;
            found = {v, steps};
        }
    };
    // Every value each subset gives using all its members; the whole draw's are only looked at.
    std::vector<std::vector<Value>> reach(whole + 1);
    for (unsigned mask = 1; mask <= whole; ++mask) {
        std::vector<Value>& values = reach[mask];
        if (std::has_single_bit(mask)) {
            values.push_back(puzzle.values[static_cast<std::size_t>(std::countr_zero(mask))]);
        }
        for (unsigned a = (mask - 1) & mask; a != 0; a = (a - 1) & mask) {
            for (Value x : reach[a]) {
                for (Value y : reach[mask ^ a]) {
                    for_each_result(x, y, limit, [&](Value r) {
                        if (mask == whole) {
                            consider(mask, r);
                        } else {
                            values.push_back(r);
                        }
                    });
                }
            }
        }
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        for (Value v : values) {
            consider(mask, v);
        }
    }
    return found;
}

namespace {

// A normal form, written so that equal forms are equal strings: a leaf is its value; a chain is
// its kind and the sorted list of its signed terms.
struct Form {
    Value value;
    char kind;                       // 'n' number, 's' sum, 'p' product
    std::vector<std::string> terms;  // each "+" or "-" ("*" or "/") and the term's text
    std::string text;
};

Form leaf(Value v) {
    return {v, 'n', {}, std::to_string(v)};
}

std::vector<std::string> terms_as(const Form& f, char kind, bool inverted) {
    const char keep = kind == 's' ? '+' : '*';
    const char flip = kind == 's' ? '-' : '/';
    std::vector<std::string> terms;
    if (f.kind == kind) {
        for (const std::string& t : f.terms) {
            terms.push_back((t[0] == keep) != inverted ? keep + t.substr(1) : flip + t.substr(1));
        }
    } else {
        terms.push_back((inverted ? flip : keep) + f.text);
    }
    return terms;
}

Form chain(char kind, const Form& left, const Form& right, bool inverted, Value value) {
    Form f{value, kind, terms_as(left, kind, false), {}};
    for (std::string& t : terms_as(right, kind, inverted)) {
        f.terms.push_back(std::move(t));
    }
    std::sort(f.terms.begin(), f.terms.end());
    f.text = std::string(1, kind) + "(";
    for (const std::string& t : f.terms) {
        f.text += t + ' ';
    }
    f.text += ')';
    return f;
}

// Different orders of the same steps lead to the same state: each state is searched once.
using Seen = std::set<std::vector<std::string>>;

struct Search {
    Value target;
    Value limit;
    std::set<std::string> found;
    Seen seen;
};

void search(std::vector<Form>& state, Search& s) {
    std::vector<std::string> key;
    for (const Form& f : state) {
        key.push_back(f.text);
    }
    std::sort(key.begin(), key.end());
    if (!s.seen.insert(std::move(key)).second) {
        return;
    }
    for (std::size_t i = 0; i < state.size(); ++i) {
        for (std::size_t j = i + 1; j < state.size(); ++j) {
            const Form x = state[i];
            const Form y = state[j];
            std::vector<Form> made;
            const auto keep = [&](char kind, const Form& left, const Form& right, bool inverted,
                                  Value r) {
                if (allowed(r, s.limit) && r != x.value && r != y.value) {
                    made.push_back(chain(kind, left, right, inverted, r));
                }
            };
            keep('s', x, y, false, x.value + y.value);
            keep('p', x, y, false, x.value * y.value);
            // Both ways round: with equal values, x / y and y / x are different forms.
            for (const auto& [left, right] : {std::pair{&x, &y}, std::pair{&y, &x}}) {
                keep('s', *left, *right, true, left->value - right->value);
                if (left->value % right->value == 0) {
                    keep('p', *left, *right, true, left->value / right->value);
                }
            }
            state.erase(state.begin() + static_cast<std::ptrdiff_t>(j));
            state.erase(state.begin() + static_cast<std::ptrdiff_t>(i));
            for (const Form& f : made) {
                if (f.value == s.target) {
                    s.found.insert(f.text);
                }
                state.push_back(f);
                search(state, s);
                state.pop_back();
            }
            state.insert(state.begin() + static_cast<std::ptrdiff_t>(i), x);
            state.insert(state.begin() + static_cast<std::ptrdiff_t>(j), y);
        }
    }
}

}  // namespace

std::set<std::string> solution_forms(const Puzzle& puzzle, std::int64_t limit) {
    std::vector<Form> state;
    Search s{puzzle.target, limit, {}, {}};
    for (int v : puzzle.values) {
        state.push_back(leaf(v));
        if (v == puzzle.target) {
            s.found.insert(state.back().text);
        }
    }
    search(state, s);
    return s.found;
}

}  // namespace numerix::reference
