#pragma once

#include <memory>

#include "engine/base/object_heap.h"

namespace engine {

class Object;
class World;

// Shared by an object and every Ref to it; cleared when the object's destruction completes.
struct LifeToken {
    Object* target = nullptr;
};

// Base of everything a Ref can point at (scene objects and components). A copy of an Object is
// a new object with its own identity.
// Scene objects and components lie in the object heap, where a frame's walk through them is
// cheap.
class Object : public ObjectHeapPlaced {
public:
    Object()
        : m_token(
              std::allocate_shared<LifeToken>(ObjectHeapAllocator<LifeToken>{}, LifeToken{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_token->target = nullptr; }

    const std::shared_ptr<LifeToken>& life_token() const { return m_token; }
    // False once the object's destruction has completed (its hooks ran).
    bool alive() const { return m_token->target != nullptr; }

private:
    friend class World;
    void expire() { m_token->target = nullptr; }

    std::shared_ptr<LifeToken> m_token;
};

// The untyped part of a Ref, which the template copier remaps.
class RefBase {
public:
    Object* target() const { return m_token ? m_token->target : nullptr; }
    void reset() { m_token.reset(); }

protected:
    RefBase() = default;
    explicit RefBase(const Object* target) : m_token(target ? target->life_token() : nullptr) {}
    void assign(const Object* target) { m_token = target ? target->life_token() : nullptr; }

private:
    friend class RefVisitor;
    std::shared_ptr<LifeToken> m_token;
};

// How anything refers to a scene object or component: once the target is destroyed, every Ref
// to it reads as null.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : RefBase(static_cast<T*>(other.get())) {}

    Ref& operator=(T* target) {
        assign(target);
        return *this;
    }

    T* get() const { return static_cast<T*>(target()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
};

// Visits the Ref fields of a component; the template copier uses it to point Refs that lead
// inside a copied hierarchy at the copy.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visit(RefBase& ref) = 0;

    template <class T>
    void operator()(Ref<T>& ref) {
        visit(ref);
    }
    template <class Container>
    requires requires(Container c) { c.begin()->target(); }
    void operator()(Container& refs) {
        for (auto& ref : refs) {
            visit(ref);
        }
    }

protected:
    static void retarget(RefBase& ref, const Object* target) { ref.assign(target); }
};

}  // namespace engine
