// The table of endgame classes and the trie that finds a class by its material.
#include "tablebases/class_table.h"

#include "tablebases/fatal_error.h"

// clang-format off
EndgameClass endgame_classes[TB_CLASS_COUNT] = {
    {0, CLASS_SYMMETRIC, {nullptr, nullptr}, "kk", {0, 0}},
    {1, 0, {tb_index_kpk_wtm, tb_index_kpk_btm}, "kpk", {81664u, 84012u}},
    {2, 0, {tb_index_knk_wtm, tb_index_knk_btm}, "knk", {26282u, 28644u}},
    {3, 0, {tb_index_kbk_wtm, tb_index_kbk_btm}, "kbk", {27243u, 28644u}},
    {4, 0, {tb_index_krk_wtm, tb_index_krk_btm}, "krk", {27030u, 28644u}},
    {5, 0, {tb_index_kqk_wtm, tb_index_kqk_btm}, "kqk", {25629u, 28644u}},
    {6, 0, {tb_index_kpkp_wtm, tb_index_kpkp_btm}, "kpkp", {3863492u, 3863492u}},
    {7, 0, {tb_index_knkp_wtm, tb_index_knkp_btm}, "knkp", {4931904u, 4981504u}},
    {8, CLASS_SYMMETRIC, {tb_index_knkn_wtm, tb_index_knkn_btm}, "knkn", {1603202u, 1603202u}},
    {9, 0, {tb_index_kbkp_wtm, tb_index_kbkp_btm}, "kbkp", {5112000u, 4981504u}},
    {10, 0, {tb_index_kbkn_wtm, tb_index_kbkn_btm}, "kbkn", {1661823u, 1603202u}},
    {11, CLASS_SYMMETRIC, {tb_index_kbkb_wtm, tb_index_kbkb_btm}, "kbkb", {1661823u, 1661823u}},
    {12, 0, {tb_index_krkp_wtm, tb_index_krkp_btm}, "krkp", {5072736u, 4981504u}},
    {13, 0, {tb_index_krkn_wtm, tb_index_krkn_btm}, "krkn", {1649196u, 1603202u}},
    {14, 0, {tb_index_krkb_wtm, tb_index_krkb_btm}, "krkb", {1649196u, 1661823u}},
    {15, CLASS_SYMMETRIC, {tb_index_krkr_wtm, tb_index_krkr_btm}, "krkr", {1649196u, 1649196u}},
    {16, 0, {tb_index_kqkp_wtm, tb_index_kqkp_btm}, "kqkp", {4810080u, 4981504u}},
    {17, 0, {tb_index_kqkn_wtm, tb_index_kqkn_btm}, "kqkn", {1563735u, 1603202u}},
    {18, 0, {tb_index_kqkb_wtm, tb_index_kqkb_btm}, "kqkb", {1563735u, 1661823u}},
    {19, 0, {tb_index_kqkr_wtm, tb_index_kqkr_btm}, "kqkr", {1563735u, 1649196u}},
    {20, CLASS_SYMMETRIC, {tb_index_kqkq_wtm, tb_index_kqkq_btm}, "kqkq", {1563735u, 1563735u}},
    {21, 0, {tb_index_kppk_wtm, tb_index_kppk_btm}, "kppk", {1806671u, 1912372u}},
    {22, 0, {tb_index_knpk_wtm, tb_index_knpk_btm}, "knpk", {4648581u, 5124732u}},
    {23, 0, {tb_index_knnk_wtm, tb_index_knnk_btm}, "knnk", {735304u, 873642u}},
    {24, 0, {tb_index_kbpk_wtm, tb_index_kbpk_btm}, "kbpk", {4817128u, 5124732u}},
    {25, 0, {tb_index_kbnk_wtm, tb_index_kbnk_btm}, "kbnk", {1550620u, 1747284u}},
    {26, 0, {tb_index_kbbk_wtm, tb_index_kbbk_btm}, "kbbk", {789885u, 873642u}},
    {27, 0, {tb_index_krpk_wtm, tb_index_krpk_btm}, "krpk", {4779530u, 5124732u}},
    {28, 0, {tb_index_krnk_wtm, tb_index_krnk_btm}, "krnk", {1538479u, 1747284u}},
    {29, 0, {tb_index_krbk_wtm, tb_index_krbk_btm}, "krbk", {1594560u, 1747284u}},
    {30, 0, {tb_index_krrk_wtm, tb_index_krrk_btm}, "krrk", {777300u, 873642u}},
    {31, 0, {tb_index_kqpk_wtm, tb_index_kqpk_btm}, "kqpk", {4533490u, 5124732u}},
    {32, 0, {tb_index_kqnk_wtm, tb_index_kqnk_btm}, "kqnk", {1459616u, 1747284u}},
    {33, 0, {tb_index_kqbk_wtm, tb_index_kqbk_btm}, "kqbk", {1512507u, 1747284u}},
    {34, 0, {tb_index_kqrk_wtm, tb_index_kqrk_btm}, "kqrk", {1500276u, 1747284u}},
    {35, 0, {tb_index_kqqk_wtm, tb_index_kqqk_btm}, "kqqk", {698739u, 873642u}},
    {36, 0, {tb_index_kppkp_wtm, tb_index_kppkp_btm}, "kppkp", {84219361u, 89391280u}},
    {37, 0, {tb_index_kppkn_wtm, tb_index_kppkn_btm}, "kppkn", {108400260u, 115899744u}},
    {38, 0, {tb_index_kppkb_wtm, tb_index_kppkb_btm}, "kppkb", {108400260u, 120132000u}},
    {39, 0, {tb_index_kppkr_wtm, tb_index_kppkr_btm}, "kppkr", {108400260u, 119209296u}},
    {40, 0, {tb_index_kppkq_wtm, tb_index_kppkq_btm}, "kppkq", {108400260u, 113036880u}},
    {41, 0, {tb_index_knpkp_wtm, tb_index_knpkp_btm}, "knpkp", {219921779u, 231758952u}},
    {42, 0, {tb_index_knpkn_wtm, tb_index_knpkn_btm}, "knpkn", {278914860u, 295914240u}},
    {43, 0, {tb_index_knpkb_wtm, tb_index_knpkb_btm}, "knpkb", {278914860u, 306720000u}},
    {44, 0, {tb_index_knpkr_wtm, tb_index_knpkr_btm}, "knpkr", {278914860u, 304369920u}},
    {45, 0, {tb_index_knpkq_wtm, tb_index_knpkq_btm}, "knpkq", {278914860u, 288610560u}},
    {46, 0, {tb_index_knnkp_wtm, tb_index_knnkp_btm}, "knnkp", {137991648u, 149445120u}},
    {47, 0, {tb_index_knnkn_wtm, tb_index_knnkn_btm}, "knnkn", {44118240u, 48096060u}},
    {48, 0, {tb_index_knnkb_wtm, tb_index_knnkb_btm}, "knnkb", {44118240u, 49854690u}},
    {49, 0, {tb_index_knnkr_wtm, tb_index_knnkr_btm}, "knnkr", {44118240u, 49475880u}},
    {50, 0, {tb_index_knnkq_wtm, tb_index_knnkq_btm}, "knnkq", {44118240u, 46912050u}},
    {51, 0, {tb_index_kbpkp_wtm, tb_index_kbpkp_btm}, "kbpkp", {227896016u, 231758952u}},
    {52, 0, {tb_index_kbpkn_wtm, tb_index_kbpkn_btm}, "kbpkn", {289027680u, 295914240u}},
    {53, 0, {tb_index_kbpkb_wtm, tb_index_kbpkb_btm}, "kbpkb", {289027680u, 306720000u}},
    {54, 0, {tb_index_kbpkr_wtm, tb_index_kbpkr_btm}, "kbpkr", {289027680u, 304369920u}},
    {55, 0, {tb_index_kbpkq_wtm, tb_index_kbpkq_btm}, "kbpkq", {289027680u, 288610560u}},
    {56, 0, {tb_index_kbnkp_wtm, tb_index_kbnkp_btm}, "kbnkp", {290989584u, 298890240u}},
    {57, 0, {tb_index_kbnkn_wtm, tb_index_kbnkn_btm}, "kbnkn", {93037200u, 96192120u}},
    {58, 0, {tb_index_kbnkb_wtm, tb_index_kbnkb_btm}, "kbnkb", {93037200u, 99709380u}},
    {59, 0, {tb_index_kbnkr_wtm, tb_index_kbnkr_btm}, "kbnkr", {93037200u, 98951760u}},
    {60, 0, {tb_index_kbnkq_wtm, tb_index_kbnkq_btm}, "kbnkq", {93037200u, 93824100u}},
    {61, 0, {tb_index_kbbkp_wtm, tb_index_kbbkp_btm}, "kbbkp", {148223520u, 149445120u}},
    {62, 0, {tb_index_kbbkn_wtm, tb_index_kbbkn_btm}, "kbbkn", {47393100u, 48096060u}},
    {63, 0, {tb_index_kbbkb_wtm, tb_index_kbbkb_btm}, "kbbkb", {47393100u, 49854690u}},
    {64, 0, {tb_index_kbbkr_wtm, tb_index_kbbkr_btm}, "kbbkr", {47393100u, 49475880u}},
    {65, 0, {tb_index_kbbkq_wtm, tb_index_kbbkq_btm}, "kbbkq", {47393100u, 46912050u}},
    {66, 0, {tb_index_krpkp_wtm, tb_index_krpkp_btm}, "krpkp", {226121876u, 231758952u}},
    {67, 0, {tb_index_krpkn_wtm, tb_index_krpkn_btm}, "krpkn", {286777440u, 295914240u}},
    {68, 0, {tb_index_krpkb_wtm, tb_index_krpkb_btm}, "krpkb", {286777440u, 306720000u}},
    {69, 0, {tb_index_krpkr_wtm, tb_index_krpkr_btm}, "krpkr", {286777440u, 304369920u}},
    {70, 0, {tb_index_krpkq_wtm, tb_index_krpkq_btm}, "krpkq", {286777440u, 288610560u}},
    {71, 0, {tb_index_krnkp_wtm, tb_index_krnkp_btm}, "krnkp", {288692928u, 298890240u}},
    {72, 0, {tb_index_krnkn_wtm, tb_index_krnkn_btm}, "krnkn", {92308740u, 96192120u}},
    {73, 0, {tb_index_krnkb_wtm, tb_index_krnkb_btm}, "krnkb", {92308740u, 99709380u}},
    {74, 0, {tb_index_krnkr_wtm, tb_index_krnkr_btm}, "krnkr", {92308740u, 98951760u}},
    {75, 0, {tb_index_krnkq_wtm, tb_index_krnkq_btm}, "krnkq", {92308740u, 93824100u}},
    {76, 0, {tb_index_krbkp_wtm, tb_index_krbkp_btm}, "krbkp", {299203200u, 298890240u}},
    {77, 0, {tb_index_krbkn_wtm, tb_index_krbkn_btm}, "krbkn", {95673600u, 96192120u}},
    {78, 0, {tb_index_krbkb_wtm, tb_index_krbkb_btm}, "krbkb", {95673600u, 99709380u}},
    {79, 0, {tb_index_krbkr_wtm, tb_index_krbkr_btm}, "krbkr", {95673600u, 98951760u}},
    {80, 0, {tb_index_krbkq_wtm, tb_index_krbkq_btm}, "krbkq", {95673600u, 93824100u}},
    {81, 0, {tb_index_krrkp_wtm, tb_index_krrkp_btm}, "krrkp", {145901232u, 149445120u}},
    {82, 0, {tb_index_krrkn_wtm, tb_index_krrkn_btm}, "krrkn", {46658340u, 48096060u}},
    {83, 0, {tb_index_krrkb_wtm, tb_index_krrkb_btm}, "krrkb", {46658340u, 49854690u}},
    {84, 0, {tb_index_krrkr_wtm, tb_index_krrkr_btm}, "krrkr", {46658340u, 49475880u}},
    {85, 0, {tb_index_krrkq_wtm, tb_index_krrkq_btm}, "krrkq", {46658340u, 46912050u}},
    {86, 0, {tb_index_kqpkp_wtm, tb_index_kqpkp_btm}, "kqpkp", {214481388u, 231758952u}},
    {87, 0, {tb_index_kqpkn_wtm, tb_index_kqpkn_btm}, "kqpkn", {272015040u, 295914240u}},
    {88, 0, {tb_index_kqpkb_wtm, tb_index_kqpkb_btm}, "kqpkb", {272015040u, 306720000u}},
    {89, 0, {tb_index_kqpkr_wtm, tb_index_kqpkr_btm}, "kqpkr", {272015040u, 304369920u}},
    {90, 0, {tb_index_kqpkq_wtm, tb_index_kqpkq_btm}, "kqpkq", {272015040u, 288610560u}},
    {91, 0, {tb_index_kqnkp_wtm, tb_index_kqnkp_btm}, "kqnkp", {273904512u, 298890240u}},
    {92, 0, {tb_index_kqnkn_wtm, tb_index_kqnkn_btm}, "kqnkn", {87576960u, 96192120u}},
    {93, 0, {tb_index_kqnkb_wtm, tb_index_kqnkb_btm}, "kqnkb", {87576960u, 99709380u}},
    {94, 0, {tb_index_kqnkr_wtm, tb_index_kqnkr_btm}, "kqnkr", {87576960u, 98951760u}},
    {95, 0, {tb_index_kqnkq_wtm, tb_index_kqnkq_btm}, "kqnkq", {87576960u, 93824100u}},
    {96, 0, {tb_index_kqbkp_wtm, tb_index_kqbkp_btm}, "kqbkp", {283818240u, 298890240u}},
    {97, 0, {tb_index_kqbkn_wtm, tb_index_kqbkn_btm}, "kqbkn", {90750420u, 96192120u}},
    {98, 0, {tb_index_kqbkb_wtm, tb_index_kqbkb_btm}, "kqbkb", {90750420u, 99709380u}},
    {99, 0, {tb_index_kqbkr_wtm, tb_index_kqbkr_btm}, "kqbkr", {90750420u, 98951760u}},
    {100, 0, {tb_index_kqbkq_wtm, tb_index_kqbkq_btm}, "kqbkq", {90750420u, 93824100u}},
    {101, 0, {tb_index_kqrkp_wtm, tb_index_kqrkp_btm}, "kqrkp", {281568240u, 298890240u}},
    {102, 0, {tb_index_kqrkn_wtm, tb_index_kqrkn_btm}, "kqrkn", {90038460u, 96192120u}},
    {103, 0, {tb_index_kqrkb_wtm, tb_index_kqrkb_btm}, "kqrkb", {90038460u, 99709380u}},
    {104, 0, {tb_index_kqrkr_wtm, tb_index_kqrkr_btm}, "kqrkr", {90038460u, 98951760u}},
    {105, 0, {tb_index_kqrkq_wtm, tb_index_kqrkq_btm}, "kqrkq", {90038460u, 93824100u}},
    {106, 0, {tb_index_kqqkp_wtm, tb_index_kqqkp_btm}, "kqqkp", {131170128u, 149445120u}},
    {107, 0, {tb_index_kqqkn_wtm, tb_index_kqqkn_btm}, "kqqkn", {41944320u, 48096060u}},
    {108, 0, {tb_index_kqqkb_wtm, tb_index_kqqkb_btm}, "kqqkb", {41944320u, 49854690u}},
    {109, 0, {tb_index_kqqkr_wtm, tb_index_kqqkr_btm}, "kqqkr", {41944320u, 49475880u}},
    {110, 0, {tb_index_kqqkq_wtm, tb_index_kqqkq_btm}, "kqqkq", {41944320u, 46912050u}},
    {111, 0, {tb_index_kpppk_wtm, tb_index_kpppk_btm}, "kpppk", {26061704u, 28388716u}},
    {112, 0, {tb_index_knppk_wtm, tb_index_knppk_btm}, "knppk", {102898651u, 114742320u}},
    {113, 0, {tb_index_knnpk_wtm, tb_index_knnpk_btm}, "knnpk", {130135501u, 153741960u}},
    {114, 0, {tb_index_knnnk_wtm, tb_index_knnnk_btm}, "knnnk", {13486227u, 17472840u}},
    {115, 0, {tb_index_kbppk_wtm, tb_index_kbppk_btm}, "kbppk", {106602156u, 114742320u}},
    {116, 0, {tb_index_kbnpk_wtm, tb_index_kbnpk_btm}, "kbnpk", {274352939u, 307483920u}},
    {117, 0, {tb_index_kbnnk_wtm, tb_index_kbnnk_btm}, "kbnnk", {43406294u, 52418520u}},
    {118, 0, {tb_index_kbbpk_wtm, tb_index_kbbpk_btm}, "kbbpk", {139715040u, 153741960u}},
    {119, 0, {tb_index_kbbnk_wtm, tb_index_kbbnk_btm}, "kbbnk", {44983618u, 52418520u}},
    {120, 0, {tb_index_kbbbk_wtm, tb_index_kbbbk_btm}, "kbbbk", {15010230u, 17472840u}},
    {121, 0, {tb_index_krppk_wtm, tb_index_krppk_btm}, "krppk", {105758666u, 114742320u}},
    {122, 0, {tb_index_krnpk_wtm, tb_index_krnpk_btm}, "krnpk", {272153675u, 307483920u}},
    {123, 0, {tb_index_krnnk_wtm, tb_index_krnnk_btm}, "krnnk", {43056198u, 52418520u}},
    {124, 0, {tb_index_krbpk_wtm, tb_index_krbpk_btm}, "krbpk", {281991360u, 307483920u}},
    {125, 0, {tb_index_krbnk_wtm, tb_index_krbnk_btm}, "krbnk", {90787358u, 104837040u}},
    {126, 0, {tb_index_krbbk_wtm, tb_index_krbbk_btm}, "krbbk", {46242089u, 52418520u}},
    {127, 0, {tb_index_krrpk_wtm, tb_index_krrpk_btm}, "krrpk", {137491197u, 153741960u}},
    {128, 0, {tb_index_krrnk_wtm, tb_index_krrnk_btm}, "krrnk", {44265261u, 52418520u}},
    {129, 0, {tb_index_krrbk_wtm, tb_index_krrbk_btm}, "krrbk", {45873720u, 52418520u}},
    {130, 0, {tb_index_krrrk_wtm, tb_index_krrrk_btm}, "krrrk", {14644690u, 17472840u}},
    {131, 0, {tb_index_kqppk_wtm, tb_index_kqppk_btm}, "kqppk", {100347220u, 114742320u}},
    {132, 0, {tb_index_kqnpk_wtm, tb_index_kqnpk_btm}, "kqnpk", {258294639u, 307483920u}},
    {133, 0, {tb_index_kqnnk_wtm, tb_index_kqnnk_btm}, "kqnnk", {40873646u, 52418520u}},
    {134, 0, {tb_index_kqbpk_wtm, tb_index_kqbpk_btm}, "kqbpk", {267576632u, 307483920u}},
    {135, 0, {tb_index_kqbnk_wtm, tb_index_kqbnk_btm}, "kqbnk", {86166717u, 104837040u}},
    {136, 0, {tb_index_kqbbk_wtm, tb_index_kqbbk_btm}, "kqbbk", {43879679u, 52418520u}},
    {137, 0, {tb_index_kqrpk_wtm, tb_index_kqrpk_btm}, "kqrpk", {265421907u, 307483920u}},
    {138, 0, {tb_index_kqrnk_wtm, tb_index_kqrnk_btm}, "kqrnk", {85470603u, 104837040u}},
    {139, 0, {tb_index_kqrbk_wtm, tb_index_kqrbk_btm}, "kqrbk", {88557959u, 104837040u}},
    {140, 0, {tb_index_kqrrk_wtm, tb_index_kqrrk_btm}, "kqrrk", {43157690u, 52418520u}},
    {141, 0, {tb_index_kqqpk_wtm, tb_index_kqqpk_btm}, "kqqpk", {123688859u, 153741960u}},
    {142, 0, {tb_index_kqqnk_wtm, tb_index_kqqnk_btm}, "kqqnk", {39840787u, 52418520u}},
    {143, 0, {tb_index_kqqbk_wtm, tb_index_kqqbk_btm}, "kqqbk", {41270973u, 52418520u}},
    {144, 0, {tb_index_kqqrk_wtm, tb_index_kqqrk_btm}, "kqqrk", {40916820u, 52418520u}},
    {145, 0, {tb_index_kqqqk_wtm, tb_index_kqqqk_btm}, "kqqqk", {12479974u, 17472840u}},
    {146, CLASS_SYMMETRIC, {tb_index_knnknn_wtm, tb_index_knnknn_btm}, "knnknn", {1301488080u, 1301488080u}},
    {147, 0, {tb_index_kbnknn_wtm, tb_index_kbnknn_btm}, "kbnknn", {2744597400u, 2602976160u}},
    {148, 0, {tb_index_kbbknn_wtm, tb_index_kbbknn_btm}, "kbbknn", {1398096450u, 1301488080u}},
    {149, 0, {tb_index_kbbkbn_wtm, tb_index_kbbkbn_btm}, "kbbkbn", {2796192900u, 2744597400u}},
    {150, CLASS_SYMMETRIC, {tb_index_kbbkbb_wtm, tb_index_kbbkbb_btm}, "kbbkbb", {1398096450u, 1398096450u}},
    {151, CLASS_16BIT_ENTRIES, {tb_index_krnknn_wtm, tb_index_krnknn_btm}, "krnknn", {2723107830u, 2602976160u}},
    {152, CLASS_16BIT_ENTRIES, {tb_index_krnkbb_wtm, tb_index_krnkbb_btm}, "krnkbb", {2723107830u, 2796192900u}},
    {153, CLASS_16BIT_ENTRIES, {tb_index_krbknn_wtm, tb_index_krbknn_btm}, "krbknn", {2822371200u, 2602976160u}},
    {154, 0, {tb_index_krbkbb_wtm, tb_index_krbkbb_btm}, "krbkbb", {2822371200u, 2796192900u}},
    {155, 0, {tb_index_krrknn_wtm, tb_index_krrknn_btm}, "krrknn", {1376421030u, 1301488080u}},
    {156, 0, {tb_index_krrkbn_wtm, tb_index_krrkbn_btm}, "krrkbn", {2752842060u, 2744597400u}},
    {157, 0, {tb_index_krrkbb_wtm, tb_index_krrkbb_btm}, "krrkbb", {1376421030u, 1398096450u}},
    {158, 0, {tb_index_krrkrn_wtm, tb_index_krrkrn_btm}, "krrkrn", {2752842060u, 2723107830u}},
    {159, CLASS_SYMMETRIC, {tb_index_krrkrr_wtm, tb_index_krrkrr_btm}, "krrkrr", {1376421030u, 1376421030u}},
    {160, 0, {tb_index_kqnknn_wtm, tb_index_kqnknn_btm}, "kqnknn", {2583520320u, 2602976160u}},
    {161, 0, {tb_index_kqnkbb_wtm, tb_index_kqnkbb_btm}, "kqnkbb", {2583520320u, 2796192900u}},
    {162, CLASS_16BIT_ENTRIES, {tb_index_kqnkrr_wtm, tb_index_kqnkrr_btm}, "kqnkrr", {2583520320u, 2752842060u}},
    {163, 0, {tb_index_kqbknn_wtm, tb_index_kqbknn_btm}, "kqbknn", {2677137390u, 2602976160u}},
    {164, 0, {tb_index_kqbkbb_wtm, tb_index_kqbkbb_btm}, "kqbkbb", {2677137390u, 2796192900u}},
    {165, 0, {tb_index_kqbkrr_wtm, tb_index_kqbkrr_btm}, "kqbkrr", {2677137390u, 2752842060u}},
    {166, 0, {tb_index_kqrknn_wtm, tb_index_kqrknn_btm}, "kqrknn", {2656134570u, 2602976160u}},
    {167, 0, {tb_index_kqrkbb_wtm, tb_index_kqrkbb_btm}, "kqrkbb", {2656134570u, 2796192900u}},
    {168, 0, {tb_index_kqrkrr_wtm, tb_index_kqrkrr_btm}, "kqrkrr", {2656134570u, 2752842060u}},
    {169, 0, {tb_index_kqqknn_wtm, tb_index_kqqknn_btm}, "kqqknn", {1237357440u, 1301488080u}},
    {170, 0, {tb_index_kqqkbn_wtm, tb_index_kqqkbn_btm}, "kqqkbn", {2474714880u, 2744597400u}},
    {171, 0, {tb_index_kqqkbb_wtm, tb_index_kqqkbb_btm}, "kqqkbb", {1237357440u, 1398096450u}},
    {172, 0, {tb_index_kqqkrn_wtm, tb_index_kqqkrn_btm}, "kqqkrn", {2474714880u, 2723107830u}},
    {173, 0, {tb_index_kqqkrb_wtm, tb_index_kqqkrb_btm}, "kqqkrb", {2474714880u, 2822371200u}},
    {174, 0, {tb_index_kqqkrr_wtm, tb_index_kqqkrr_btm}, "kqqkrr", {1237357440u, 1376421030u}},
    {175, 0, {tb_index_kqqkqn_wtm, tb_index_kqqkqn_btm}, "kqqkqn", {2474714880u, 2583520320u}},
    {176, 0, {tb_index_kqqkqb_wtm, tb_index_kqqkqb_btm}, "kqqkqb", {2474714880u, 2677137390u}},
    {177, 0, {tb_index_kqqkqr_wtm, tb_index_kqqkqr_btm}, "kqqkqr", {2474714880u, 2656134570u}},
    {178, CLASS_SYMMETRIC, {tb_index_kqqkqq_wtm, tb_index_kqqkqq_btm}, "kqqkqq", {1237357440u, 1237357440u}},
};
// clang-format on

namespace {

// Static storage, so the five children are null until build_class_trie runs. Until then find_leaf
// stops at the second level, and lookups and inserts both answer 0.
TbTrieSlot root_slots[5];
bool trie_built = false;

}  // namespace

// The trie has one level per count: five for the side named first, then five for the other. A
// node's max_count is the number of men, kings left out, that the counts above it have left to
// place, starting from 4, so its slots run from 0 to max_count. A six-man class such as kqqkrr
// uses up the whole allowance: 2 queens leave 2, and 2 rooks leave 0. Ten counts with a sum of at
// most 4 make 1001 leaves.
TbTrieNode tb_class_trie = {4, root_slots};

// Builds one level and, through recursion, the levels under it. Slot i stands for i men of this
// level's kind, so its subtree gets max_count - i. With max_count 2 the node has three slots,
// whose children allow 2, 1 and 0 more men. A node with 0 still has one slot, so that every path
// reaches the full depth.
TbTrieNode* alloc_count_tree(int max_count, int levels_below) {
    // Node and slots share one allocation, with the slots right behind the node. The node contains
    // a pointer, so its size keeps the slots aligned for theirs. The + 1 is for the slot of count
    // 0.
    void* memory = counted_alloc(sizeof(TbTrieNode) + (max_count + 1) * sizeof(TbTrieSlot));
    TbTrieNode* node = static_cast<TbTrieNode*>(memory);
    node->max_count = max_count;
    node->slots = reinterpret_cast<TbTrieSlot*>(static_cast<char*>(memory) + sizeof(TbTrieNode));
    for (int i = 0; i <= max_count; i++) {
        // levels_below decides how a slot is used: as a child pointer above the bottom level, as a
        // reference on it. Reference 0 reads as no table, so material that no insert has touched
        // is reported as absent.
        if (levels_below > 0) node->slots[i].child = alloc_count_tree(max_count - i, levels_below - 1);
        else node->slots[i].reference = 0;
    }
    return node;
}

void build_class_trie() {
    // A second build would hang fresh, empty subtrees under the root and lose every reference
    // entered so far.
    if (trie_built) return;
    trie_built = true;
    // The root lies in static storage, so only the nine levels under it are allocated: a child
    // with 8 levels below it is level 1, and level 9 holds the references. The literals 4 and 8
    // have to agree with the root's max_count, the size of root_slots and TB_MATERIAL_SLOTS; a
    // walk over more levels than were built would take a reference for a child pointer.
    for (int j = 0; j <= 4; j++) root_slots[j].child = alloc_count_tree(4 - j, 8);
}

namespace {

// The leaf slot of a material, or null when a count is out of its node's range.
TbTrieSlot* find_leaf(const TbMaterialCounts counts) {
    // Each count selects a slot, and the slot leads to the next level. For krpkn three counts are
    // 1 and the other seven are 0, so the allowance falls from 4 to 1 on the way and the leaf is
    // reached.
    const TbTrieNode* node = &tb_class_trie;
    for (int level = 0; level < TB_MATERIAL_SLOTS; level++) {
        int c = counts[level];
        // The upper test rejects too much material at the level where it overflows: in krrrknn the
        // three rooks leave 1, and the two knights of the other side exceed it. It also keeps the
        // index within the slots. The null test catches a trie that has not been built, and the
        // sign test a negative count.
        if (node == nullptr || c < 0 || c > node->max_count) return nullptr;
        // The last level is handled before a child is read, because its slots hold references. The
        // address is returned rather than the value, so that tb_registry_insert can write through
        // it.
        if (level == TB_MATERIAL_SLOTS - 1) return &node->slots[c];
        node = node->slots[c].child;
    }
    return nullptr;
}

}  // namespace

// The answer 0 covers three cases alike: material beyond the trie, a leaf that has no reference
// yet, and material registered as 0. A caller cannot tell them apart, and probe_table_value turns
// class 0 away as unknown. Any other reference comes back just as tb_registry_insert was given it.
int find_table_by_counts(const TbMaterialCounts counts) {
    const TbTrieSlot* leaf = find_leaf(counts);
    return leaf ? leaf->reference : 0;
}

// Needs build_class_trie first. Returns 1 once the reference is stored and 0 if the counts have no
// leaf. An earlier reference for the same material is replaced without notice. The two sides have
// their own levels, so krk and the same men with colours exchanged are two leaves, and an insert
// for one leaves the other as it was.
int tb_registry_insert(int reference, const TbMaterialCounts counts) {
    TbTrieSlot* leaf = find_leaf(counts);
    if (!leaf) return 0;
    leaf->reference = reference;
    return 1;
}

// Counts the letters of one side up to the next k or the end of the text, and returns the place
// where it stopped, which is how tb_counts_from_name finds the other side. The text must begin
// behind the side's own king, since a k in first place ends the count at once.
const char* tb_count_side_from_name(int32_t counts[5], const char* text) {
    for (int i = 0; i < 5; i++) counts[i] = 0;
    for (; *text && *text != 'k'; text++) {
        int type;
        switch (*text) {
            case 'n': type = TB_KNIGHT; break;
            case 'b': type = TB_BISHOP; break;
            case 'r': type = TB_ROOK; break;
            case 'q': type = TB_QUEEN; break;
            // Every letter without a case of its own counts as a pawn, not only p, so names have
            // to be in lower case: an N would add a pawn, and a K would not end the side.
            default: type = TB_PAWN; break;
        }
        counts[type - 1]++;
    }
    return text;
}

// The first king is stepped over unread, so the name must have at least one character. For krpkn,
// the first call counts the r and the p and stops at the second k; the second call starts behind
// it and puts the n in the upper five counts. A third k would end the second side, and what
// follows it is not read.
void tb_counts_from_name(const char* name, TbMaterialCounts counts) {
    const char* rest = tb_count_side_from_name(counts, name + 1);
    // With no second k, rest is at the terminator and is passed as it stands, because rest + 1
    // would lie behind the end of the string. The second side is then all zeros.
    tb_count_side_from_name(counts + 5, *rest ? rest + 1 : rest);
}

// Types outside TB_PAWN to TB_QUEEN are passed over, so they neither count nor index outside the
// array. The order within a list does not matter. A length of 0 adds nothing for that side, and
// more than four counted men in the two lists together give 0, as find_leaf has no path for them.
int find_table_by_piece_lists(const int32_t white_types[], const int32_t black_types[], int white_count,
                              int black_count) {
    TbMaterialCounts counts = {};
    for (int i = 0; i < white_count; i++)
        if (white_types[i] >= TB_PAWN && white_types[i] <= TB_QUEEN) counts[white_types[i] - 1]++;
    // Black goes to the upper five counts, where tb_counts_from_name puts the second side of a
    // name. White therefore takes the part of the side named first, and a name and a piece list of
    // one material reach the same leaf.
    for (int i = 0; i < black_count; i++)
        if (black_types[i] >= TB_PAWN && black_types[i] <= TB_QUEEN) counts[5 + black_types[i] - 1]++;
    return find_table_by_counts(counts);
}

// Finds the class through its material alone; the names in endgame_classes are not searched. So
// knbk and kbnk give the same answer, while exchanging the sides, as in krk and kkr, leads to
// another leaf.
int find_table_by_name(const char* name) {
    // An empty name has to stop here, as tb_counts_from_name would begin reading behind its
    // terminator.
    if (!name || !*name) return 0;
    TbMaterialCounts counts;
    tb_counts_from_name(name, counts);
    return find_table_by_counts(counts);
}

// The kings are counted in. The limits are the places where endgame_classes changes size: rows 1
// to 5 have three men, 6 (kpkp) to 35 (kqqk) four, 36 (kppkp) to 145 (kqqqk) five, and 146
// (knnknn) onwards six. Rows added or moved across one of these borders need the limits changed
// with them. There is no upper bound, so an id past the last row also gives 6.
int tb_men_count_of_class(int id) {
    if (id > 145) return 6;
    if (id > 35) return 5;
    if (id > 5) return 4;
    if (id > 0) return 3;
    // Class 0 and negative ids end here, so kk gives 0 and not its two kings.
    return 0;
}
