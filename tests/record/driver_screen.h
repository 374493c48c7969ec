// What the recording tests' driver program does, shared by the driver and the tests.
#pragma once

inline constexpr const char* driverTitle = "The \"recorded\" run \\ caf\u00e9";
// Where the driver leaves the cursor (0-based), shown in the normal two-line shape.
inline constexpr int driverCursorRow = 19, driverCursorColumn = 40;
// Movie time at which the driver first waits for a key, in seconds.
inline constexpr double driverFirstKeyWait = 1.4;
