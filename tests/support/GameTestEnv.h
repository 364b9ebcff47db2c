// A fresh run of the game for one test: its own Engine (shipped assets, an
// in-memory key-value store, a temporary data folder); the game's lazily
// created managers belong to that engine, so they load again inside this run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"

class GameTestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Override before SetUp runs (in the derived constructor) to change the run.
    engine::EngineSettings settings;

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Starts a new run on the same data folder (a restart of the application).
    void restart();

private:
    void start();
    std::unique_ptr<engine::Engine> engine_;
    std::filesystem::path dataDir_;
};
