from pelkin.rlgl import rlgl as rlgl
