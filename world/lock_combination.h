// The combination of the time capsule's four-wheel lock, one digit per wheel from left to right. The torn-out
// diary page shows it as the day the capsule was to be opened, 8/24.
#pragma once

inline constexpr char kLockCombination[] = "0824";
