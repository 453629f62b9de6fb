#include "brain/animat_record.h"

namespace ravlox {

AnimatRecordTable AnimatRecords;

}  // namespace ravlox
