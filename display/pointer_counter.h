#pragma once
// The mouse driver's pointer counter, as the programs share it: hide lowers it, show raises it
// but never above 0, and the pointer is visible only at 0. A program that comes alone resets
// it (hidden), as the driver's reset at program start would. A child (a program that came
// while another was connected) has its own hides and shows undone when it leaves: only its
// own, as they took effect, so the order in which the display hears the child leave and the
// parent show again does not matter.

namespace numerix {

class PointerCounter {
  public:
    int value() const { return counter_; }
    void reset() { counter_ = -1; }
    // A hide (-1) or show (+1); returns the change it made, for the program's own account.
    int step(int step);
    // Takes back a program's changes, all of them together, when it leaves.
    void undo(int changes);

  private:
    int counter_ = -1;
};

}  // namespace numerix
