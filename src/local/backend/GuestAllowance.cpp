#include "local/backend/GuestAllowance.h"

#include <algorithm>

namespace vm {
namespace {

/// Addresses whose allowance has come back whole are forgotten once there are more than this many.
constexpr std::size_t kAddressesKept = 1024;

}  // namespace

double Allowance::LeftAt(double now) const {
    return std::min(most, left + std::max(0.0, now - countedAt) / secondsEach);
}

void Allowance::TakeOne(double now) {
    left = LeftAt(now) - 1;
    countedAt = now;
}

bool GuestAllowance::TryTake(const std::string& address, Allowance& connection, double now) {
    if (byAddress.size() > kAddressesKept) {
        std::erase_if(byAddress, [now](const auto& entry) { return entry.second.IsFull(now); });
    }
    Allowance& ofAddress =
        byAddress.try_emplace(address, kFromAnAddressAtOnce, kFromAnAddressSecondsEach).first->second;
    if (!ofAddress.HasOne(now) || !connection.HasOne(now)) return false;
    ofAddress.TakeOne(now);
    connection.TakeOne(now);
    return true;
}

}  // namespace vm
