// The phases of a run that do not talk to the user, in the order the run
// takes them, shared by `slab` and `slab-plot` so both read and analyse a
// slab with the same code and get the same numbers bit for bit.
//
//   readModel            structure block, counts, arrays
//   echoAndRestrain      heading and structure echo, spacings to inches, edge
//                        listing and restraints, plate table, restraint table,
//                        band storage
//   (the plate-table question and listing belong to the dialogue)
//   formAndDecompose     assembly, restraints on the stiffness, stability
//                        check and decomposition (throws UnstableStructure)
//   runLoadCase          per load case: reset, read and echo the records while
//                        adding their loads, restraints on the loads, solution
#pragma once

#include <string>
#include <vector>

#include "model/input_reader.h"
#include "model/load_records.h"
#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

void readModel(InputReader& reader, SlabModel& model);
void echoAndRestrain(SlabModel& model, ReportWriter& report, const std::string& date);
// `report`, when given, is flushed before the factorisation. Throws RunError
// when the stiffness overflows.
void formAndDecompose(SlabModel& model, ReportWriter* screen, ReportWriter* report = nullptr);

// What echoAndRestrain does to the model, without writing anything: spacings
// to inches, edge and corner restraints, plate table, band storage. For
// models whose input fields are set in code (the accuracy table, benchmarks)
// once deriveCounts and createArrays have run, or after readModel.
void restrainAndNumber(SlabModel& model);
// The point and line loads of a load case, in input order.
struct LoadCaseRecords {
  std::vector<ConcentratedLoad> concentratedLoads;
  std::vector<LineLoad> lineLoads;
};

// The report is flushed before the solution. Throws RunError when the loads
// or the displacements overflow.
// Returns the load case as read (title and counts); model.displacementVector
// then holds its solution and model.reactionVector its restrained loads.
// When `records` is given it receives the case's point and line loads.
LoadCase runLoadCase(InputReader& reader, SlabModel& model, ReportWriter& report,
                     int loadCaseNumber, LoadCaseRecords* records = nullptr);

}  // namespace slab
