# Sourced by scripts/sanitizers.sh and scripts/run-unit-shard.sh: deals the unit tests into shards of
# about equal running time. The tests known to be slow are dealt first, longest first, each to the shard
# with the least time so far; every other test counts the mean time (the table's last row) and goes, in
# listed order, to the shard with the least time. A test missing from the table only makes the shards
# less even.
#
# Seconds per test (AddressSanitizer build, Release build), measured on a busy machine; the last row is
# the mean of every other test. A test that takes more than a few seconds in either build belongs here.
tindrel_slow_tests='
UnisonLayersTest.SharedModulationSoundsExactlyLikeEveryLayerComputingItsOwn 186 65
RenderDeterminismTest.FixedSceneRendersTheRecordedOutputBits 68 26
UnisonLayersTest.LayersWhoseModulationStartsAlikeTakeLayer0sRunAndSoundAsTheirOwn 53 16
FullPatchRenderTest.FullPatchRendersTheRecordedOutputBits 32 10
StateRefusalTest.EachCheckRefusesWithoutChangingAnything 26 8
VoiceFilterLanesTest.EightLanesGiveTheFourLanesBits 22 11
VornProcessorSilentBlockTest.SilentBlocksLeaveTheStateWhereEverySampleWould 21 10
UncoveredPageTest.AClosedMenuOrDialogLeavesNoImageOnThePage 11 12
UnisonLayersTest.EveryLayerDetunesEveryOscillatorByItsShareOfTheCents 9 4
LibraryLockProcessTest.ALockHeldElsewhereMakesChangesFailWithNothingWritten 7 7
MorphFrames.SpectralStylesMatchANaiveDft 6 19
VoiceFilterLanesTest.RowsInLanesGiveWhatEachVoiceAloneGives 6 3
FocusRingTest.TabRingsButtonsStarsBoxesAndKnobsAndTheMouseHidesTheRing 5 1
PresetSessionTest.TransitionsTable 4 2
PresetBrowserGuiTest.FilesAndFavoritesFromOutsideAppearWithinASecond 4 3
PresetBrowserGuiTest.CompareButtonsAndTheirMessagesSurviveReopening 4 2
UpdateManagerHttpsTest.FetchesAndEvaluatesAManifestOverRealHttps 2 9
AudioContainerCheck.RefusesEveryDishonestHeader 1 5
WavetableImportTest.HeaderFaultsAreRefusedBeforeAnyReader 2 5
VoiceFilterDriveTest.EightAndSixteenLanesGiveTheScalarBits 1 4
(every-other-test) 0.25 0.13
'

# tindrel_shard_tests PROGRAM FILTER SHARDS INDEX COLUMN: prints the gtest filter of shard INDEX (from 0)
# of SHARDS, for the tests of PROGRAM that FILTER matches; COLUMN 1 takes the AddressSanitizer times,
# 2 the Release times. Prints nothing when the shard is empty.
tindrel_shard_tests() {
    local program="$1" filter="$2" shards="$3" index="$4" column="$5"
    "$program" --gtest_filter="$filter" --gtest_list_tests 2>/dev/null \
        | awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' \
        | awk -v shards="$shards" -v index_="$index" -v column="$column" -v table="$tindrel_slow_tests" '
            BEGIN {
                n = split(table, lines, "\n")
                for (i = 1; i <= n; i++) {
                    if (split(lines[i], f, " ") >= 3) cost[f[1]] = f[1 + column]
                }
                other = cost["(every-other-test)"]
                delete cost["(every-other-test)"]
            }
            { tests[++count] = $1 }
            function lightest(   s, best) {
                best = 0
                for (s = 1; s < shards; s++) if (load[s] < load[best]) best = s
                return best
            }
            END {
                # The slow tests, longest first (a simple selection: the table is short).
                slow = 0
                for (i = 1; i <= count; i++) if (tests[i] in cost) order[++slow] = i
                for (i = 1; i <= slow; i++)
                    for (j = i + 1; j <= slow; j++)
                        if (cost[tests[order[j]]] + 0 > cost[tests[order[i]]] + 0) { t = order[i]; order[i] = order[j]; order[j] = t }
                for (i = 1; i <= slow; i++) {
                    s = lightest(); shard[order[i]] = s; load[s] += cost[tests[order[i]]]
                }
                for (i = 1; i <= count; i++) {
                    if (tests[i] in cost) continue
                    s = lightest(); shard[i] = s; load[s] += other
                }
                out = ""
                for (i = 1; i <= count; i++)
                    if (shard[i] == index_) out = out (out == "" ? "" : ":") tests[i]
                if (out != "") print out
            }'
}
