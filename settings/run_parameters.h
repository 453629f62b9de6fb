#pragma once
// The fixed run parameters: built-in values, kept in no file, that no command or dialog
// changes. They are a record apart from the stored settings, so that what the user sets and
// what the program fixes are never copied, listed or written as one (tests shorten lives
// through them).

namespace ravlox {

struct RunParametersRecord {
  int Lifetime = 8000;       // most steps of one life
  int JuvenilePeriod = 500;  // last step of juvenile learning
  int FoodPercent = 75;      // chance of food on a free cell
  int MutationInterval = 1;  // mutate in generations divisible by this
  int WeightSwitchPercent = 50;
  float LsysMutationScale = 1.0f;
  bool FeedbackLinks = true;
  bool MotorLinksFromHidden = false;
};

}  // namespace ravlox
