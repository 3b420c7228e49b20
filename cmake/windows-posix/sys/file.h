// flock() comes from posix_bridge.h on Windows.
#pragma once
