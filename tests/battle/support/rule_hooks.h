#pragma once

/// Test set-up for the battle's rules as start-up connects them.
namespace test {

/// Empties every hook that the battle's rule connections set, so that a test starts from nothing connected.
void reset_battle_rule_hooks();

} // namespace test
