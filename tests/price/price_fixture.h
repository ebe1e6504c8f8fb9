#pragma once
// A backend object whose price settings lead to the fake price service.

#include <string>

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "support/fake_price_service.h"

namespace ls::test {

struct PriceTest : EditorTest {
  FakePriceService service;

  void SetUp() override {
    EditorTest::SetUp();
    useGame("POE1");
  }
  void useGame(const std::string& version) {
    work.write("config.json", R"({"game_version": ")" + version + R"(", "endpoints": {"price_poe1": ")" +
                                  service.poe1Base() + R"(", "price_poe2": ")" + service.poe2Base() + R"("}})");
  }
};

}  // namespace ls::test
