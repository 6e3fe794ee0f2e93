#include "app/round_runner.h"
#include "app/game_sounds.h"
#include "app/shown_result_texts.h"

#include <algorithm>
#include <cmath>

#include "fire/bomb.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/data/asset_cache.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "player/player.h"
#include "screens/ui_result.h"
#include "world/chunk_description.h"
#include "world/section.h"

namespace ember::app {

RoundRunner::RoundRunner(Engine& engine, Bot& bot, std::uint32_t seed)
    : engine_(engine), bot_(bot), driver_(bot, input_), seed_(seed) {
  engine_.SetInputSource(&input_);
  explodedSubscription_ = Bomb::Exploded.Subscribe([this](Vector3) { ++explosions_; });
}

RoundRunner::~RoundRunner() {
  engine_.SetInputSource(nullptr);
}

Result<void> RoundRunner::LoadScene(const std::string& name) {
  // The round plays its music and effects by name, heard or not.
  if (LoadGameScene(name) == kNoScene) return Failure{"cannot load the scene \"" + name + "\""};
  if (Result<void> attached = Attach(); !attached)
    return Failure{"the scene \"" + name + "\" " + attached.error()};
  return {};
}

Result<void> RoundRunner::Attach() {
  Level* level = Level::Instance.Get();
  if (!level || !Player::Instance)
    return Failure{"has no round controller (Level) or no flame (Player)"};
  LoadPriceTable();
  finishSubscription_ = level->OnFinish.Subscribe([this] {
    finished_ = true;
    finishTime_ = Time::timeAsDouble();
  });
  return {};
}

void RoundRunner::LoadPriceTable() {
  DataErrors errors;
  std::string whyNot;
  GameObject* screen =
      AssetCache::Current().Load<GameObject>("templates/screens/Result", errors, whyNot);
  const UIResult* result = screen ? screen->GetComponent<UIResult>() : nullptr;
  priceTable_ = result ? result->PriceItems() : std::vector<const PriceTableItem*>{};
}

void RoundRunner::Frame() {
  // Between rounds a playthrough of the menu may have held keys of its own.
  engine_.SetInputSource(&input_);
  if (frameFunction_)
    frameFunction_(engine_, input_);
  else
    driver_.Frame(engine_, kFrameSeconds);
  if (frameObserver_) frameObserver_(input_.state());
  gameSeconds_ += kFrameSeconds * Time::timeScale();
}

RoundResult RoundRunner::PlayRound(int number, double maxSeconds) {
  if (!BeginRound(number)) return std::move(current_);
  while (StepRound(maxSeconds)) {
  }
  return EndRound();
}

bool RoundRunner::BeginRound(int number) {
  // The scene's first round is prepared by the round controller itself before its first frame;
  // later rounds restart in place.
  Level* level = Level::Instance.Get();
  if (level && !firstRoundPending_) {
    level->SetRunning(false);
    level->Restart();
  }
  return BeginPreparedRound(number);
}

bool RoundRunner::BeginPreparedRound(int number) {
  current_ = RoundResult{};
  current_.round = number;
  current_.seed = seed_;
  current_.bot = bot_.name();
  if (!Level::Instance) return false;
  firstRoundPending_ = false;
  finished_ = false;
  roundStarted_ = false;
  lastBoostTime_ = -100;
  lastSprinklerHit_ = Player::Instance ? Player::Instance->LastHitBySprinkler() : -100;
  explosions_ = 0;
  lastSection_ = nullptr;
  countedSoFar_ = {};
  input_.ReleaseAll();
  driver_.Reset();
  bot_.BeginRound();

  firstStep_ = engine_.fixedStepCount();
  restartTime_ = Time::timeAsDouble();
  return true;
}

bool RoundRunner::StepRound(double maxSeconds) {
  Level* level = Level::Instance.Get();
  if (!level) return false;
  Frame();
  ++current_.stats.frames;
  ObserveFrame(current_);
  if (finished_) return false;
  double clockStart = roundStarted_ ? roundStartTime_ : restartTime_;
  if (Time::timeAsDouble() - clockStart >= maxSeconds) {
    current_.outcome = "timeout";
    current_.seconds = level->Running() ? level->roundTime() : 0;
    return false;
  }
  return true;
}

RoundResult RoundRunner::EndRound() {
  RoundResult result = std::move(current_);
  current_ = RoundResult{};
  Level* level = Level::Instance.Get();
  if (!level) return result;
  if (finished_) result.outcome = level->LastRoundSucceeded() ? "finished" : "caught";
  result.stats.fixedSteps = engine_.fixedStepCount() - firstStep_;
  framesPlayed_ = result.stats.frames;
  result.distance = level->DistanceTraveled;
  result.pickups = level->PickupCount();
  result.stats.explosions = explosions_;
  if (const FireSystem* fire = FireSystem::Instance.Get()) {
    result.fires = fire->GetFireCount();
    result.stats.tilesBurned = fire->TilesBurned();
    result.stats.tilesExtinguished = fire->TilesExtinguished();
  }
  // The result screen's lines: read from the menu's screen, or, without the menu, composed as
  // it would compose them (storing a beaten record). Composing them again beside the screen
  // would draw another item and move the game's random numbers on.
  if (finished_) {
    result.texts = ShownResultTexts();
    if (!result.texts)
      result.texts = ComposeResult(level->LastRoundSucceeded(), static_cast<float>(result.fires),
                                   result.distance, priceTable_);
  }
  result.record = GameSession::Instance().GetHighscore();
  return result;
}

void RoundRunner::ObserveFrame(RoundResult& result) {
  Level* level = Level::Instance.Get();
  Player* flame = Player::Instance.Get();
  if (level && level->Running() && !roundStarted_) {
    roundStarted_ = true;
    roundStartTime_ = Time::timeAsDouble() - level->roundTime();
  }
  if (finished_ && roundStarted_) result.seconds = finishTime_ - roundStartTime_;
  if (flame) {
    if (flame->LastBoostTime() != lastBoostTime_) {
      lastBoostTime_ = flame->LastBoostTime();
      if (lastBoostTime_ > -100) ++result.stats.boosts;
    }
    // The spray renews the flame's last hit every step it stays inside; a soaking is a new
    // hit after a dry spell.
    const float hit = flame->LastHitBySprinkler();
    if (hit != lastSprinklerHit_) {
      constexpr float kDrySpell = 0.25f;
      if (hit > Time::time() - 1 && hit - lastSprinklerHit_ > kDrySpell)
        ++result.stats.sprinklerHits;
      lastSprinklerHit_ = hit;
    }
    const Section* section = flame->CurrentSection();
    if (section && section != lastSection_) {
      result.sections.push_back(section->SectionName);
      result.sectionStats.emplace_back();
    }
    lastSection_ = section;
  }
  CountIntoSection(result);
  result.stats.chunksBuilt += CountNewChunks();
}

void RoundRunner::CountIntoSection(RoundResult& result) {
  // Before the flame has a section nothing is counted: the counts wait for the first one.
  if (result.sectionStats.empty()) return;
  const FireSystem* fire = FireSystem::Instance.Get();
  SectionStats now{fire ? fire->TilesBurned() : 0, explosions_, result.stats.sprinklerHits};
  SectionStats& here = result.sectionStats.back();
  // A fire grid cleared under the round (a restart) starts its count again from nothing.
  here.tilesBurned += std::max(0, now.tilesBurned - countedSoFar_.tilesBurned);
  here.explosions += now.explosions - countedSoFar_.explosions;
  here.sprinklerHits += now.sprinklerHits - countedSoFar_.sprinklerHits;
  countedSoFar_ = now;
}

// Objects are kept in creation order, so the chunks made since the last look are at the end.
int RoundRunner::CountNewChunks() {
  const auto& objects = engine_.objects();
  int newest = lastSeenObjectId_;
  int count = 0;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    const GameObject& go = **it;
    if (go.GetInstanceID() <= lastSeenObjectId_) break;
    if (newest < go.GetInstanceID()) newest = go.GetInstanceID();
    if (!go.isTemplate() && go.GetComponent<ChunkDescription>()) ++count;
  }
  lastSeenObjectId_ = newest;
  return count;
}

}  // namespace ember::app
