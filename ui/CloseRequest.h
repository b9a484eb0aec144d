#pragma once

#include <functional>

namespace ui
{

/** An overlay's request to be closed: its Done, Back or Cancel button (and Escape, through the
    overlay host) asks the owner, who set what closing does and hides or deletes the overlay. */
class CloseRequest
{
public:
    virtual ~CloseRequest() = default;

    /** What closing does; an overlay without it does nothing when asked to close. */
    void setOnClose (std::function<void()> callback) { onClose = std::move (callback); }
    /** Asks the owner to close the overlay. */
    void requestClose() const
    {
        if (onClose)
            onClose();
    }

private:
    std::function<void()> onClose;
};

} // namespace ui
