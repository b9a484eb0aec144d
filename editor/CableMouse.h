#pragma once

/** What a cable jack or the cable layer reports of the mouse: a press, a drag, a release, and the
    secondary action (a right-press on a jack, a double-click on the layer). */
enum class CableMouse { press, drag, release, secondary };
