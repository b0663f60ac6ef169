#pragma once

// The root of the toolkit's object model: components with an owner that destroys them, a name,
// and the "loading is complete" notice that a window definition sends when it has been read.
//
// Error policy: misuse that cannot come from outside input (a component owning itself) is a
// programming error and asserted; everything else here has no failure.

#include <string>
#include <string_view>
#include <vector>

// The type of the sender passed to every event.
class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    // Destroys every owned component, last created first, then leaves the owner's list.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(index); }
    // The owned component of that name, or null.
    TComponent* FindComponent(std::string_view name) const;

    // True from BeginLoading until Loaded has run: properties arrive from a definition and
    // controls that fit themselves wait until all of them are in place.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    // Loading is complete: ends the loading state and lets the component settle.
    virtual void Loaded() { FLoading = false; }

    // Destroys every owned component now (the application object's shut-down step).
    void DestroyComponents();

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};
