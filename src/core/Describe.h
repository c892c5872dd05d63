// A class describes its authored fields and callable actions once, in its .cpp, inside namespace vm:
//
//   VM_DESCRIBE(WalletBadge, PCGBehaviour) {
//       VM_REQUIRED(Currency, AmountText);   // fields that content must give
//       VM_FIELDS(OnEmpty);                  // fields that it may give
//       VM_ACTIONS(Refresh);                 // methods that callback lists may call
//   }
//   VM_DESCRIBE_RECORD(CostRow) { VM_FIELDS(Gold, Cards); }   // a plain struct held by value
//   VM_ENUM(Rarity, Common, Rare, Epic);
//
// Described members are public. Only described fields are copied when a template is instantiated.
#pragma once

#include <tuple>

#include "core/Authored.h"

namespace vm::detail {

// VM_FIELD stores a pointer to this instantiation next to the accessor that yields `field`, so T
// must be exactly the member's declared type.
template <class T>
void ReadField(void* field, const Value& authored, Reader& reader) {
    Authored::Read(*static_cast<T*>(field), authored, reader);
}

template <class T>
void CopyField(void* field, const void* original, const Remapper& remapper) {
    // A field that is its own original is not assigned to itself, and the call then only remaps it
    // in place.
    if (field != original) *static_cast<T*>(field) = *static_cast<const T*>(original);
    Authored::Remap(*static_cast<T*>(field), remapper);
}

/// An action, by its parameters alone, so that all classes share the code for one signature.
template <class... Args>
class MethodAction final : public ActionInfo {
public:
    using Call = void (*)(Object&, Args&...);

    MethodAction(const char* name, Call call) : call(call) {
        Name = name;
        ArgumentCount = sizeof...(Args);
    }

    Ptr<BoundAction> Bind(const List& arguments, Reader& reader) const override {
        // Each binding gets its own Bound, whose arguments are default-constructed first and then
        // read over.
        Ptr<Bound> bound = New<Bound>(call);
        [[maybe_unused]] int index = 0;
        // The comma fold runs left to right, so the index keeps parameters and arguments in step:
        // for (int, bool), arguments[0] is read as the int and arguments[1] as the bool. The list
        // must therefore hold ArgumentCount entries.
        std::apply([&](Args&... stored) { (Authored::Read(stored, arguments[index++], reader), ...); },
                   bound->arguments);
        return bound;
    }

private:
    struct Bound final : BoundAction {
        explicit Bound(Call call) : call(call) {}
        void Invoke(Object& target) const override {
            // The method gets copies, so one that changes its arguments leaves the stored ones as
            // authored for the next call.
            std::apply([&](Args... copies) { call(target, copies...); }, arguments);
        }
        Ptr<BoundAction> Remapped([[maybe_unused]] const Remapper& remapper) const override {
            // Without a Ref among the parameters there is nothing to remap, and null says so. An
            // empty parameter list folds to false and also ends here.
            if constexpr (!(Authored::kIs<Args, Ref> || ...)) return nullptr;
            Ptr<Bound> copy = New<Bound>(*this);
            std::apply([&](Args&... stored) { (Authored::Remap(stored, remapper), ...); }, copy->arguments);
            return copy;
        }

        Call call;
        std::tuple<Args...> arguments;
    };

    Call call;
};

// Takes a method pointer's type apart. The primary template has no definition, so naming a data
// member as an action fails to compile.
template <class Method>
struct ParametersOf;
template <class R, class C, class... Args>
struct ParametersOf<R (C::*)(Args...)> {
    template <class Self, auto method>
    static void Add(TypeInfo& type, const char* name) {
        // The method is a template argument, so the lambda captures nothing and converts to the
        // plain function pointer that MethodAction keeps. Decaying makes storable values of the
        // parameters: a const std::string& is held as a std::string. The downcast is unchecked, so
        // the target must be a Self.
        const auto call = [](Object& target, std::decay_t<Args>&... args) {
            static_cast<void>((static_cast<Self&>(target).*method)(args...));
        };
        // Casting to the base gives emplace_back one argument type for all signatures.
        type.Actions.emplace_back(
            static_cast<ActionInfo*>(new MethodAction<std::decay_t<Args>...>(name, call)));
    }
};
// Add takes the method as `auto`, so the inherited version accepts a const method as it is.
template <class R, class C, class... Args>
struct ParametersOf<R (C::*)(Args...) const> : ParametersOf<R (C::*)(Args...)> {};

template <class T, class Base>
TypeInfo& RegisterClass(const char* name) {
    TypeInfo& type = RegisterType(name, typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        // Holds the type_info and not the base's TypeInfo, since static initialisation has no set
        // order across .cpp files and the base may be registered later.
        type.BaseType = &typeid(Base);
        // Going through T lets the compiler adjust the address when Base does not lie at the start
        // of T.
        type.ToBase = [](void* instance) -> void* { return static_cast<Base*>(static_cast<T*>(instance)); };
    }
    // Abstract classes count as not default-constructible, so they get no Create, and neither do
    // plain records.
    if constexpr (std::derived_from<T, Object> && std::is_default_constructible_v<T>) {
        type.Create = []() -> Ptr<Object> { return New<T>(); };
    }
    return type;
}

/// Specialised by VM_DESCRIBE.
template <class T>
struct Description;

template <class E>
extern const bool kEnumIsRegistered;

}  // namespace vm::detail

// Initialising kIsRegistered registers the class and then runs Describe on the result; the comma
// operator turns that into true. The macro stops at the head of Describe, so the braces written
// after it become the body, where `type` and `Self` are in scope for the other macros.
#define VM_DESCRIBE(Class, Base)                                      \
    template <>                                                       \
    struct detail::Description<Class> {                               \
        using Self = Class;                                           \
        static void Describe(TypeInfo& type);                         \
        static const bool kIsRegistered;                              \
    };                                                                \
    const bool detail::Description<Class>::kIsRegistered =            \
        (Describe(detail::RegisterClass<Class, Base>(#Class)), true); \
    void detail::Description<Class>::Describe([[maybe_unused]] TypeInfo& type)

#define VM_DESCRIBE_RECORD(Record) VM_DESCRIBE(Record, void)

#define VM_FIELDS(...) VM_EACH(VM_FIELD, false, __VA_ARGS__)
#define VM_REQUIRED(...) VM_EACH(VM_FIELD, true, __VA_ARGS__)
#define VM_ACTIONS(...) VM_EACH(VM_ACTION, , __VA_ARGS__)

/// One overload of a method as an action: `VM_ACTION_OVERLOAD(Show, void(bool))`.
#define VM_ACTION_OVERLOAD(name, ...)                                                   \
    {                                                                                   \
        using Method = std::type_identity_t<__VA_ARGS__> Self::*;                       \
        ParametersOf<Method>::Add<Self, static_cast<Method>(&Self::name)>(type, #name); \
    }

#define VM_ENUM(Enum, ...)                       \
    template <>                                  \
    const bool detail::kEnumIsRegistered<Enum> = \
        detail::RegisterEnum(typeid(Enum), {VM_EACH(VM_ENUM_ENTRY, Enum, __VA_ARGS__)})

#define VM_FIELD(isRequired, name)                                                                      \
    type.Fields.push_back({#name, isRequired,                                                           \
                           [](void* instance) -> void* { return &static_cast<Self*>(instance)->name; }, \
                           &ReadField<decltype(Self::name)>, &CopyField<decltype(Self::name)>});
#define VM_ACTION(unused, name) ParametersOf<decltype(&Self::name)>::Add<Self, &Self::name>(type, #name);
#define VM_ENUM_ENTRY(Enum, name) {#name, static_cast<std::int64_t>(Enum::name)},

// Applies a macro to each of up to 86 arguments.
#define VM_EACH(macro, fixed, ...) VM_RESCAN64(VM_EACH_STEP(macro, fixed, __VA_ARGS__))
// A macro cannot expand inside itself, so each step leaves VM_EACH_AGAIN () behind, which turns
// into the next step only when scanned again. For A, B the first pass gives macro(fixed, A) and
// the leftover, the second gives macro(fixed, B), and __VA_OPT__ then leaves nothing.
#define VM_EACH_STEP(macro, fixed, first, ...) \
    macro(fixed, first) __VA_OPT__(VM_EACH_AGAIN VM_PARENTHESES(macro, fixed, __VA_ARGS__))
#define VM_EACH_AGAIN() VM_EACH_STEP
#define VM_PARENTHESES ()
// Each wrapper adds one scan to those of its four inner ones: 4 + 1 = 5, then 4 * 5 + 1 = 21, then
// 4 * 21 + 1 = 85. With the argument handled before the first rescan, that makes 86.
#define VM_RESCAN64(...) VM_RESCAN16(VM_RESCAN16(VM_RESCAN16(VM_RESCAN16(__VA_ARGS__))))
#define VM_RESCAN16(...) VM_RESCAN4(VM_RESCAN4(VM_RESCAN4(VM_RESCAN4(__VA_ARGS__))))
#define VM_RESCAN4(...) VM_RESCAN(VM_RESCAN(VM_RESCAN(VM_RESCAN(__VA_ARGS__))))
#define VM_RESCAN(...) __VA_ARGS__
