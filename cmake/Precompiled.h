// What nearly every source needs and hardly ever changes.
#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "core/Describe.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "core/Signal.h"
#include "core/Task.h"
