// How fast new guests may be made, so that a stranger with a short script cannot fill the disk with
// accounts: each address that connects may make a burst of them, enough for a household or a party behind
// one address, and then a few a minute; each connection fewer.
#pragma once

#include <map>
#include <string>

namespace vm {

/// Something that is spent one at a time and comes back at a steady rate, up to a most. Times are seconds.
class Allowance {
public:
    Allowance(double most, double secondsEach) : most(most), secondsEach(secondsEach), left(most) {}

    bool HasOne(double now) const { return LeftAt(now) >= 1; }
    void TakeOne(double now);
    bool IsFull(double now) const { return LeftAt(now) >= most; }

private:
    double LeftAt(double now) const;

    double most;
    double secondsEach;
    double left;
    double countedAt = 0;
};

/// The new guests of every address, and of one connection.
class GuestAllowance {
public:
    static constexpr double kFromAnAddressAtOnce = 10;
    static constexpr double kFromAnAddressSecondsEach = 20;
    static constexpr double kOnAConnectionAtOnce = 3;
    static constexpr double kOnAConnectionSecondsEach = 60;

    static Allowance ForAConnection() { return {kOnAConnectionAtOnce, kOnAConnectionSecondsEach}; }

    /// Takes one new guest from both the address's allowance and the connection's, or from neither.
    bool TryTake(const std::string& address, Allowance& connection, double now);

private:
    std::map<std::string, Allowance> byAddress;
};

}  // namespace vm
