* A linear program: the cheapest breakfast with enough energy and protein.
*
*   minimize    2 OATS + 3 MILK
*   subject to  4 OATS + 2 MILK >= 14   (ENERGY)
*                 OATS + 3 MILK >=  6   (PROTEIN)
*               0 <= OATS <= 5,  MILK >= 0
*
* Answer: OATS = 3, MILK = 1, objective 9.
NAME          DIET
ROWS
 N  COST
 G  ENERGY
 G  PROTEIN
COLUMNS
    OATS      COST               2.0   ENERGY             4.0
    OATS      PROTEIN            1.0
    MILK      COST               3.0   ENERGY             2.0
    MILK      PROTEIN            3.0
RHS
    RHS       ENERGY            14.0   PROTEIN            6.0
BOUNDS
 UP BOUND     OATS               5.0
ENDATA
