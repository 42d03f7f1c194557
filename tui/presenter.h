// What the keyboard needs of the screen: to have it shown before it waits, and
// to take the display's new size when the terminal is resized.
#pragma once

namespace tv {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Makes what has been drawn visible; called whenever input is about to be waited for.
    virtual void Present() = 0;
    // Takes the display's size as the screen's; true when the screen's size changed.
    virtual bool FollowDisplaySize() = 0;
};

}  // namespace tv
