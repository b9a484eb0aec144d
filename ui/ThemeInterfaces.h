#pragma once

namespace ui
{

/** Told after the process-wide palette changed (an open editor re-themes itself). */
class ThemeObserver
{
public:
    virtual ~ThemeObserver() = default;
    virtual void themeChanged() = 0;
};

/** A component that keeps one colour of its own outside the component colours; it maps that colour
    from the palette of previousThemeKey to the same slot of the current palette. */
class ThemeClient
{
public:
    virtual ~ThemeClient() = default;
    virtual void themeChanged (int previousThemeKey) = 0;
};

} // namespace ui
