#pragma once

/** The phase of a mouse gesture a widget reports to whoever handles it: a press, a drag, a release,
    and the secondary action (a right-press on a cable jack, a double-click on the cable layer). */
enum class GesturePhase { press, drag, release, secondary };
