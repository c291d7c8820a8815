// A minimal game runtime: finds a track through the installed library and steps a fish to its end.
#include <cstdio>

#include <reef/modules/loader.hpp>
#include <reef/tracks/pose_stepper.hpp>
#include <reef/tracks/track_library.hpp>

// Exits with 2 unless exactly one argument is given, 1 when the track is not found or the walk
// ends wrongly, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  reef::MemoryReader* memory = nullptr;
  auto content = std::make_shared<reef::MemoryReader>();
  memory = content.get();
  memory->add(reef::module_file(*reef::track_module_path(reef::SizeClass::big, 10001)),
              "local TrackSet = \n{\n{1,2,90,-2},\n{3,2,90,-2},\n}\nreturn TrackSet\n");
  reef::ModuleLoader loader(content);
  reef::TrackLibrary library(loader);
  const reef::FoundTrack found = library.find(reef::SizeClass::big, 10001);
  if (!found) return 1;
  reef::PoseStepper stepper(*found);
  // Starts at 1 to count the first record's pose: with two records, one advance moves, the next
  // does not, leaving ticks at 2 and x at 3.
  int ticks = 1;
  while (stepper.advance() == reef::PoseStepper::Step::moved) ++ticks;
  std::printf("%d ticks, last at (%d, %d)\n", ticks, stepper.pose().x, stepper.pose().y);
  return ticks == 2 && stepper.pose().x == 3 ? 0 : 1;
}
