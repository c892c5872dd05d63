// Values that several definitions or screens share through an asset, and fields that may refer to one.
//
//   Design/Tuning/DodgeTime.yaml     FloatConstant: {value: 0.4}
//   a TunableFloat field             castTime: 0.25    or    castTime: Design/Tuning/DodgeTime
#pragma once

#include "core/Signal.h"
#include "engine/assets/Assets.h"

namespace vm {

/// A named value that never changes.
template <class T>
class Constant : public Definition {
public:
    T value{};

    virtual T Get() const { return value; }
};

/// A named value that the game may change. It starts from the authored `value` in every run of the client.
template <class T>
class Variable : public Constant<T> {
public:
    T Get() const override;
    /// Tells the listeners when the value differs.
    void Set(T newValue) const;
    Signal<T>& Changed() const;
};

using FloatConstant = Constant<float>;
using IntConstant = Constant<int>;
using BoolConstant = Constant<bool>;
using StringConstant = Constant<std::string>;
using FloatVariable = Variable<float>;
using IntVariable = Variable<int>;
using BoolVariable = Variable<bool>;
using StringVariable = Variable<std::string>;

extern template class Variable<float>;
extern template class Variable<int>;
extern template class Variable<bool>;
extern template class Variable<std::string>;

/// A setting that is authored in place, or as the address of a constant or variable. It reads as its current
/// value.
template <class T>
class Tunable {
public:
    Tunable(T fixed = {}) : fixed(std::move(fixed)) {}

    T Get() const { return shared ? shared->Get() : fixed; }
    operator T() const { return Get(); }

    void Read(const Value& authored, Reader& reader) {
        *this = {};
        if (NamesAnAsset(authored)) {
            Authored::Read(shared, authored, reader);
        } else {
            Authored::Read(fixed, authored, reader);
        }
    }

private:
    static bool NamesAnAsset(const Value& authored) {
        if (!authored.IsString()) return false;
        return !std::is_same_v<T, std::string> || Assets::Contains(authored.AsString());
    }

    T fixed;
    Asset<Constant<T>> shared;
};

using TunableFloat = Tunable<float>;
using TunableInt = Tunable<int>;
using TunableBool = Tunable<bool>;
using TunableString = Tunable<std::string>;

}  // namespace vm
