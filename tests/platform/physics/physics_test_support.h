/*
 * Sets up small physics scenes and records the messages they produce. The builders create a named
 * object, place it through its transform and then add components, handing back a raw pointer that
 * the tests use but do not delete. The tests have an Engine in place before they call them. A
 * MessageLog added to one of these objects turns each callback into a line of text built from the
 * other object's name, so the names given to the builders are what the expected events must spell
 * out.
 */
#pragma once
// Small scene builders and a message recorder shared by the physics tests.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace ember::physics_test {

// Writes every physics message it gets as "<Kind> <other collider's object>", and keeps the
// collisions for their contact data.
class MessageLog : public Behaviour {
  EMBER_COMPONENT(MessageLog)
  template <class V>
  void Fields(V&) {}

  std::vector<std::string> events;
  std::vector<Collision2D> collisions;  // enter and stay, in order

  void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("CollisionEnter", *c.collider);
    // Kept as a copy, so the contact data can be read after the callback has returned.
    collisions.push_back(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    Add("CollisionStay", *c.collider);
    collisions.push_back(c);
  }
  // Exits go into the events only, so the two lists do not line up index by index.
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", *c.collider); }

  // Compares the whole text: "CollisionStay Ground" does not count an event for "Ground2".
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }
  void Clear() {
    events.clear();
    collisions.clear();
  }

 private:
  void Add(const char* kind, Collider2D& other) {
    events.push_back(std::string(kind) + " " + other.gameObject()->name);
  }
};

inline GameObject* MakeObject(const std::string& name, Vector2 at) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  return go;
}

// A static ground slab whose top face lies at y = top.
inline GameObject* MakeGround(float top = 0, float width = 40) {
  // The slab is 1 high and placed by its centre, so top = 0 puts the centre at -0.5.
  GameObject* go = MakeObject("Ground", {0, top - 0.5f});
  go->AddComponent<BoxCollider2D>()->SetSize({width, 1});
  return go;
}

inline Rigidbody2D* MakeBox(const std::string& name, Vector2 at, Vector2 size = {1, 1},
                            RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  GameObject* go = MakeObject(name, at);
  auto* rb = go->AddComponent<Rigidbody2D>();
  // The type is set before the collider is added and before any step runs.
  rb->SetBodyType(type);
  go->AddComponent<BoxCollider2D>()->SetSize(size);
  return rb;
}

inline Rigidbody2D* MakeBall(const std::string& name, Vector2 at, float radius = 0.5f,
                             RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  GameObject* go = MakeObject(name, at);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetBodyType(type);
  go->AddComponent<CircleCollider2D>()->SetRadius(radius);
  return rb;
}

}  // namespace ember::physics_test
